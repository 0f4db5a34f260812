// Stand-in for the platform's crypto/hmac.h: HMAC-SHA256 signing and
// constant-time verification.
#ifndef CRYPTO_HMAC_H_
#define CRYPTO_HMAC_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace crypto::hmac {

inline constexpr size_t kSha256Length = 32;

std::array<uint8_t, kSha256Length> SignSha256(std::span<const uint8_t> key,
                                              std::span<const uint8_t> data);

// Compares in constant time so that a caller checking a tag leaks nothing about
// it.
bool VerifySha256(std::span<const uint8_t> key,
                  std::span<const uint8_t> data,
                  std::span<const uint8_t> mac);

}  // namespace crypto::hmac

#endif  // CRYPTO_HMAC_H_
