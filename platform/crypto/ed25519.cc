#include "crypto/ed25519.h"

#include <openssl/evp.h>

namespace crypto {

bool Ed25519Verify(
    std::span<const uint8_t> message,
    std::span<const uint8_t, kEd25519SignatureLength> signature,
    std::span<const uint8_t, kEd25519PublicKeyLength> public_key) {
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size());
  if (!key) {
    return false;
  }
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 hashes internally, so the digest is null and the message goes in
  // one call.
  bool ok = ctx &&
            EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestVerify(ctx, signature.data(), signature.size(),
                             message.data(), message.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace crypto
