/*
 * Computes HMAC-SHA256 tags with libcrypto and checks a given tag by recomputing it from the same
 * key and data.
 */
#include "crypto/hmac.h"

#include <openssl/digest.h>
#include <openssl/hmac.h>
#include <openssl/mem.h>

#include "base/check.h"

namespace crypto::hmac {

std::array<uint8_t, kSha256Length> SignSha256(std::span<const uint8_t> key,
                                              std::span<const uint8_t> data) {
  std::array<uint8_t, kSha256Length> mac;
  unsigned int mac_length = 0;
  // HMAC returns null on failure, and the process stops rather than return an unset tag.
  CHECK(HMAC(EVP_sha256(), key.data(), key.size(), data.data(), data.size(),
             mac.data(), &mac_length));
  CHECK(mac_length == kSha256Length);
  return mac;
}

bool VerifySha256(std::span<const uint8_t> key,
                  std::span<const uint8_t> data,
                  std::span<const uint8_t> mac) {
  // The comparison below reads 32 bytes from both buffers, so a tag of another length is refused
  // first.
  if (mac.size() != kSha256Length) {
    return false;
  }
  auto expected = SignSha256(key, data);
  return CRYPTO_memcmp(expected.data(), mac.data(), kSha256Length) == 0;
}

}  // namespace crypto::hmac
