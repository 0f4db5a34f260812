/*
 * Puts libcrypto's streaming SHA-256 behind the abstract hash interface: Create picks the
 * implementation, Update feeds one context and Finish closes it.
 */
#include "crypto/secure_hash.h"

#include <openssl/mem.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

namespace crypto {
namespace {

class SecureHashSHA256 : public SecureHash {
 public:
  SecureHashSHA256() { SHA256_Init(&ctx_); }
  explicit SecureHashSHA256(const SHA256_CTX& ctx) : ctx_(ctx) {}
  // The context can still hold pieces of the input, so it is wiped in a way the compiler will not
  // drop.
  ~SecureHashSHA256() override { OPENSSL_cleanse(&ctx_, sizeof(ctx_)); }

  void Update(const void* input, size_t len) override {
    SHA256_Update(&ctx_, input, len);
  }

  void Finish(void* output, size_t len) override {
    // SHA256_Final writes 32 bytes whatever len is, hence the local buffer; a len of 16 yields the
    // first 16 bytes.
    uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &ctx_);
    std::memcpy(output, digest, std::min(len, sizeof(digest)));
  }

  size_t GetHashLength() const override { return SHA256_DIGEST_LENGTH; }

  std::unique_ptr<SecureHash> Clone() const override {
    return std::make_unique<SecureHashSHA256>(ctx_);
  }

 private:
  SHA256_CTX ctx_;
};

}  // namespace

std::unique_ptr<SecureHash> SecureHash::Create(Algorithm type) {
  switch (type) {
    case SHA256:
      return std::make_unique<SecureHashSHA256>();
  }
  return nullptr;
}

}  // namespace crypto
