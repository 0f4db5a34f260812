// Stand-in for the platform's crypto/aead.h: authenticated encryption
// (AES-256-GCM).
#ifndef CRYPTO_AEAD_H_
#define CRYPTO_AEAD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace crypto {

// Holds a key; Seal and Open may be called any number of times. Not
// thread-safe.
class Aead {
 public:
  enum AeadAlgorithm { AES_256_GCM };

  explicit Aead(AeadAlgorithm algorithm);
  Aead(const Aead&) = delete;
  Aead& operator=(const Aead&) = delete;
  ~Aead();

  // |key| must be KeyLength() bytes; it is copied.
  void Init(std::span<const uint8_t> key);

  // Ciphertext followed by the 16-byte tag. |nonce| must be NonceLength() bytes
  // and never reused with the same key.
  std::vector<uint8_t> Seal(std::span<const uint8_t> plaintext,
                            std::span<const uint8_t> nonce,
                            std::span<const uint8_t> additional_data) const;

  // The plaintext, or nothing when the tag, nonce, key or additional data do
  // not match.
  std::optional<std::vector<uint8_t>> Open(
      std::span<const uint8_t> ciphertext,
      std::span<const uint8_t> nonce,
      std::span<const uint8_t> additional_data) const;

  size_t KeyLength() const;
  size_t NonceLength() const;

 private:
  std::vector<uint8_t> key_;
};

}  // namespace crypto

#endif  // CRYPTO_AEAD_H_
