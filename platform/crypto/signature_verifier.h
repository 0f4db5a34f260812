// Stand-in for the platform's crypto/signature_verifier.h: streaming
// verification of a signature against a public key given as DER
// SubjectPublicKeyInfo.
#ifndef CRYPTO_SIGNATURE_VERIFIER_H_
#define CRYPTO_SIGNATURE_VERIFIER_H_

#include <cstdint>
#include <span>
#include <vector>

struct env_md_ctx_st;

namespace crypto {

// Used on one sequence; VerifyInit, any number of VerifyUpdate, then
// VerifyFinal. A new VerifyInit starts over.
class SignatureVerifier {
 public:
  enum SignatureAlgorithm {
    RSA_PKCS1_SHA256,
  };

  SignatureVerifier();
  SignatureVerifier(const SignatureVerifier&) = delete;
  SignatureVerifier& operator=(const SignatureVerifier&) = delete;
  ~SignatureVerifier();

  // False when the key does not parse, is not a key of the algorithm, or has
  // trailing data.
  bool VerifyInit(SignatureAlgorithm algorithm,
                  std::span<const uint8_t> signature,
                  std::span<const uint8_t> public_key_info);
  void VerifyUpdate(std::span<const uint8_t> data_part);
  // True only when the signature is valid over everything fed since VerifyInit.
  bool VerifyFinal();

 private:
  void Reset();

  std::vector<uint8_t> signature_;
  env_md_ctx_st* ctx_ = nullptr;
};

}  // namespace crypto

#endif  // CRYPTO_SIGNATURE_VERIFIER_H_
