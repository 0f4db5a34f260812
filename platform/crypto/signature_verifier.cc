/*
 * Checks an RSA signature over data that arrives in pieces. VerifyInit parses the key and opens a
 * digest context, VerifyUpdate feeds it, and VerifyFinal compares and closes it. A non-null ctx_
 * marks a verification in progress.
 */
#include "crypto/signature_verifier.h"

#include <openssl/digest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace crypto {

SignatureVerifier::SignatureVerifier() = default;

SignatureVerifier::~SignatureVerifier() {
  Reset();
}

bool SignatureVerifier::VerifyInit(SignatureAlgorithm algorithm,
                                   std::span<const uint8_t> signature,
                                   std::span<const uint8_t> public_key_info) {
  Reset();
  const uint8_t* in = public_key_info.data();
  EVP_PKEY* key =
      d2i_PUBKEY(nullptr, &in, static_cast<long>(public_key_info.size()));
  if (!key) {
    return false;
  }
  // d2i_PUBKEY moves the pointer past what it parsed, so stopping short of the end means trailing
  // bytes.
  bool ok = in == public_key_info.data() + public_key_info.size();
  if (ok && algorithm == RSA_PKCS1_SHA256) {
    ok = EVP_PKEY_id(key) == EVP_PKEY_RSA;
  }
  if (ok) {
    ctx_ = EVP_MD_CTX_new();
    EVP_PKEY_CTX* pkey_ctx = nullptr;
    ok = ctx_ &&
         EVP_DigestVerifyInit(ctx_, &pkey_ctx, EVP_sha256(), nullptr, key) ==
             1 &&
         EVP_PKEY_CTX_set_rsa_padding(pkey_ctx, RSA_PKCS1_PADDING) == 1;
  }
  // The digest context keeps its own reference to the key, so this one is released on success and
  // failure alike.
  EVP_PKEY_free(key);
  if (!ok) {
    Reset();
    return false;
  }
  // Copied because the signature is not needed until VerifyFinal, when the caller's buffer may be
  // gone.
  signature_.assign(signature.begin(), signature.end());
  return true;
}

void SignatureVerifier::VerifyUpdate(std::span<const uint8_t> data_part) {
  if (ctx_) {
    EVP_DigestVerifyUpdate(ctx_, data_part.data(), data_part.size());
  }
}

bool SignatureVerifier::VerifyFinal() {
  if (!ctx_) {
    return false;
  }
  bool ok =
      EVP_DigestVerifyFinal(ctx_, signature_.data(), signature_.size()) == 1;
  // Closing the context makes a second VerifyFinal return false until VerifyInit succeeds again.
  Reset();
  return ok;
}

void SignatureVerifier::Reset() {
  if (ctx_) {
    EVP_MD_CTX_free(ctx_);
    ctx_ = nullptr;
  }
  signature_.clear();
}

}  // namespace crypto
