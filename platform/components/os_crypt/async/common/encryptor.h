// Stand-in for the platform's os_crypt_async::Encryptor: encrypts and decrypts
// strings with the key of the OS-crypt service (AES-256-GCM).
#ifndef COMPONENTS_OS_CRYPT_ASYNC_COMMON_ENCRYPTOR_H_
#define COMPONENTS_OS_CRYPT_ASYNC_COMMON_ENCRYPTOR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"

namespace os_crypt_async {

// Immutable once made; shared by reference and usable on any sequence.
class Encryptor : public base::RefCountedThreadSafe<Encryptor> {
 public:
  struct DecryptFlags {
    bool should_reencrypt = false;
  };

  // `key` is 32 bytes.
  explicit Encryptor(std::vector<uint8_t> key);
  Encryptor(const Encryptor&) = delete;
  Encryptor& operator=(const Encryptor&) = delete;

  // A versioned ciphertext with a fresh nonce; false when the key is unusable.
  bool EncryptString(const std::string& plaintext,
                     std::string* ciphertext) const;
  // False when the ciphertext was not made with this key or was altered.
  bool DecryptString(const std::string& ciphertext,
                     std::string* plaintext,
                     DecryptFlags* flags = nullptr) const;

 private:
  friend class base::RefCountedThreadSafe<Encryptor>;
  ~Encryptor();

  const std::vector<uint8_t> key_;
};

}  // namespace os_crypt_async

#endif  // COMPONENTS_OS_CRYPT_ASYNC_COMMON_ENCRYPTOR_H_
