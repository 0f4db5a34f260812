// Stand-in for the platform's Ed25519 signature check (RFC 8032, pure Ed25519
// with no context).
#ifndef CRYPTO_ED25519_H_
#define CRYPTO_ED25519_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace crypto {

inline constexpr size_t kEd25519SignatureLength = 64;
inline constexpr size_t kEd25519PublicKeyLength = 32;

// True only when |signature| is a valid signature of |message| under
// |public_key|.
bool Ed25519Verify(
    std::span<const uint8_t> message,
    std::span<const uint8_t, kEd25519SignatureLength> signature,
    std::span<const uint8_t, kEd25519PublicKeyLength> public_key);

}  // namespace crypto

#endif  // CRYPTO_ED25519_H_
