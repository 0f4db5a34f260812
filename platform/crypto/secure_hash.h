// Stand-in for the platform's crypto/secure_hash.h: a streaming hash.
#ifndef CRYPTO_SECURE_HASH_H_
#define CRYPTO_SECURE_HASH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace crypto {

// Feeds data in pieces and yields the digest once. Not thread-safe; used on one
// sequence at a time.
class SecureHash {
 public:
  enum Algorithm { SHA256 };

  static std::unique_ptr<SecureHash> Create(Algorithm type);

  SecureHash(const SecureHash&) = delete;
  SecureHash& operator=(const SecureHash&) = delete;
  virtual ~SecureHash() = default;

  virtual void Update(const void* input, size_t len) = 0;
  void Update(std::span<const uint8_t> input) {
    Update(input.data(), input.size());
  }
  // Writes min(len, GetHashLength()) bytes of the digest to |output|.
  virtual void Finish(void* output, size_t len) = 0;
  void Finish(std::span<uint8_t> output) {
    Finish(output.data(), output.size());
  }
  virtual size_t GetHashLength() const = 0;

  // A copy carrying the state fed so far.
  virtual std::unique_ptr<SecureHash> Clone() const = 0;

 protected:
  SecureHash() = default;
};

}  // namespace crypto

#endif  // CRYPTO_SECURE_HASH_H_
