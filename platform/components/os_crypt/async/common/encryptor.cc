/*
 * Encrypts and decrypts strings with AES-256-GCM. The output is laid out as the version prefix,
 * the nonce, then the sealed bytes, and decryption takes it apart in that order. Failures return
 * false and leave the output string untouched.
 */
#include "components/os_crypt/async/common/encryptor.h"

#include <optional>
#include <span>
#include <utility>

#include "crypto/aead.h"
#include "crypto/random.h"

namespace os_crypt_async {

namespace {

constexpr char kVersionPrefix[] = "v10";
// sizeof counts the terminating null, so this is 4 - 1 = 3.
constexpr size_t kVersionPrefixLength = sizeof(kVersionPrefix) - 1;
constexpr size_t kKeyLength = 32;

// Only a view: the text has to outlive the span.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

Encryptor::Encryptor(std::vector<uint8_t> key) : key_(std::move(key)) {}

Encryptor::~Encryptor() = default;

bool Encryptor::EncryptString(const std::string& plaintext,
                              std::string* ciphertext) const {
  if (key_.size() != kKeyLength) {
    return false;
  }
  crypto::Aead aead(crypto::Aead::AES_256_GCM);
  aead.Init(key_);
  // GCM must not reuse a nonce under the same key, so each call draws a new one. It is stored in
  // the output because decryption needs it.
  const std::vector<uint8_t> nonce =
      crypto::RandBytesAsVector(aead.NonceLength());
  const std::vector<uint8_t> sealed = aead.Seal(AsBytes(plaintext), nonce, {});
  ciphertext->assign(kVersionPrefix);
  ciphertext->append(nonce.begin(), nonce.end());
  ciphertext->append(sealed.begin(), sealed.end());
  return true;
}

bool Encryptor::DecryptString(const std::string& ciphertext,
                              std::string* plaintext,
                              DecryptFlags* flags) const {
  // Cleared before the early returns, so the flag is defined on failure too.
  if (flags) {
    flags->should_reencrypt = false;
  }
  // substr() clamps its length, so input shorter than the prefix simply compares unequal.
  if (key_.size() != kKeyLength ||
      std::string_view(ciphertext).substr(0, kVersionPrefixLength) !=
          kVersionPrefix) {
    return false;
  }
  crypto::Aead aead(crypto::Aead::AES_256_GCM);
  aead.Init(key_);
  const std::string_view rest =
      std::string_view(ciphertext).substr(kVersionPrefixLength);
  // Without this check, the substr() below would start past the end of a truncated input.
  if (rest.size() < aead.NonceLength()) {
    return false;
  }
  std::optional<std::vector<uint8_t>> opened =
      aead.Open(AsBytes(rest.substr(aead.NonceLength())),
                AsBytes(rest.substr(0, aead.NonceLength())), {});
  if (!opened) {
    return false;
  }
  plaintext->assign(opened->begin(), opened->end());
  return true;
}

}  // namespace os_crypt_async
