// Stand-in for the platform's crypto/sha2.h: one-shot SHA-256.
#ifndef CRYPTO_SHA2_H_
#define CRYPTO_SHA2_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace crypto {

inline constexpr size_t kSHA256Length = 32;

// The digest as raw bytes.
std::array<uint8_t, kSHA256Length> SHA256Hash(std::span<const uint8_t> input);

// The digest of |str| as a 32-byte binary string.
std::string SHA256HashString(std::string_view str);

}  // namespace crypto

#endif  // CRYPTO_SHA2_H_
