/*
 * Hashes a complete buffer in one SHA256 call and returns the digest as an array or a string.
 */
#include "crypto/sha2.h"

#include <openssl/sha.h>

namespace crypto {

std::array<uint8_t, kSHA256Length> SHA256Hash(std::span<const uint8_t> input) {
  std::array<uint8_t, kSHA256Length> digest;
  SHA256(input.data(), input.size(), digest.data());
  return digest;
}

std::string SHA256HashString(std::string_view str) {
  // Sized up front because SHA256 writes straight into the string's storage.
  std::string digest(kSHA256Length, '\0');
  SHA256(reinterpret_cast<const uint8_t*>(str.data()), str.size(),
         reinterpret_cast<uint8_t*>(digest.data()));
  return digest;
}

}  // namespace crypto
