/*
 * Encrypts and authenticates with AES-256-GCM through the EVP interface. Init stores the key, and
 * Seal and Open each build a fresh cipher context from it with StartGcm, so no cipher state passes
 * between calls. A missing key or a failure while setting up a context ends the process through
 * CHECK, while input that Open cannot accept gives an empty result.
 */
#include "crypto/aead.h"

#include <openssl/cipher.h>
#include <openssl/mem.h>

#include <memory>

#include "base/check.h"

namespace crypto {
namespace {

constexpr size_t kKeyLength = 32;
constexpr size_t kNonceLength = 12;
constexpr size_t kTagLength = 16;

// Lets the smart pointer free the context on each return path, including the early ones in Open.
struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using ScopedCipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Starts a GCM context in the given direction with the key, nonce and
// additional data set.
ScopedCipherCtx StartGcm(bool encrypt,
                         std::span<const uint8_t> key,
                         std::span<const uint8_t> nonce,
                         std::span<const uint8_t> additional_data) {
  ScopedCipherCtx ctx(EVP_CIPHER_CTX_new());
  CHECK(ctx);
  // The cipher is chosen first because the nonce length can only be set on a context that has one;
  // key and nonce follow once the length is known.
  CHECK(EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr,
                          nullptr, encrypt) == 1);
  CHECK(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonce.size(),
                            nullptr) == 1);
  CHECK(EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data(),
                          encrypt) == 1);
  int out_length = 0;
  if (!additional_data.empty()) {
    // A null output pointer marks these bytes as additional data: covered by the tag but not
    // encrypted. They have to go in before the text.
    CHECK(EVP_CipherUpdate(ctx.get(), nullptr, &out_length,
                           additional_data.data(),
                           additional_data.size()) == 1);
  }
  return ctx;
}

}  // namespace

Aead::Aead(AeadAlgorithm algorithm) {}

Aead::~Aead() {
  // Wipes the key before its memory is released; unlike a plain memset, this call is not optimised
  // away.
  OPENSSL_cleanse(key_.data(), key_.size());
}

void Aead::Init(std::span<const uint8_t> key) {
  CHECK(key.size() == kKeyLength);
  key_.assign(key.begin(), key.end());
}

std::vector<uint8_t> Aead::Seal(
    std::span<const uint8_t> plaintext,
    std::span<const uint8_t> nonce,
    std::span<const uint8_t> additional_data) const {
  CHECK(key_.size() == kKeyLength);
  CHECK(nonce.size() == kNonceLength);
  ScopedCipherCtx ctx = StartGcm(true, key_, nonce, additional_data);
  // GCM does not pad, so 13 bytes of plaintext give 13 + 16 = 29 bytes.
  std::vector<uint8_t> out(plaintext.size() + kTagLength);
  int length = 0;
  if (!plaintext.empty()) {
    CHECK(EVP_CipherUpdate(ctx.get(), out.data(), &length, plaintext.data(),
                           plaintext.size()) == 1);
  }
  int final_length = 0;
  // Writes no further bytes in this mode but completes the tag, which can be read only afterwards.
  CHECK(EVP_CipherFinal_ex(ctx.get(), out.data() + length, &final_length) == 1);
  CHECK(static_cast<size_t>(length + final_length) == plaintext.size());
  CHECK(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                            out.data() + plaintext.size()) == 1);
  return out;
}

std::optional<std::vector<uint8_t>> Aead::Open(
    std::span<const uint8_t> ciphertext,
    std::span<const uint8_t> nonce,
    std::span<const uint8_t> additional_data) const {
  CHECK(key_.size() == kKeyLength);
  // Exactly 16 bytes is acceptable and stands for an empty plaintext; refusing fewer also keeps
  // the subtraction below from wrapping around.
  if (nonce.size() != kNonceLength || ciphertext.size() < kTagLength) {
    return std::nullopt;
  }
  const size_t body_length = ciphertext.size() - kTagLength;
  ScopedCipherCtx ctx = StartGcm(false, key_, nonce, additional_data);
  std::vector<uint8_t> out(body_length);
  int length = 0;
  if (body_length > 0 &&
      EVP_CipherUpdate(ctx.get(), out.data(), &length, ciphertext.data(),
                       body_length) != 1) {
    return std::nullopt;
  }
  std::vector<uint8_t> tag(ciphertext.begin() + body_length, ciphertext.end());
  int final_length = 0;
  // The expected tag must be set before the final call, which does the comparison. Until that
  // succeeds `out` is unauthenticated, so on a mismatch it is wiped and not returned.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength,
                          tag.data()) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + length, &final_length) != 1) {
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  return out;
}

size_t Aead::KeyLength() const {
  return kKeyLength;
}

size_t Aead::NonceLength() const {
  return kNonceLength;
}

}  // namespace crypto
