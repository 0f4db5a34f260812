/*
 * Turns the encryptor's success flag and out-parameter into an optional string, with no value for
 * both a null encryptor and a failed call.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_token_encryptor.h"

#include <utility>

#include "components/os_crypt/async/common/encryptor.h"

OmbrevanTokenEncryptor::OmbrevanTokenEncryptor(
    scoped_refptr<os_crypt_async::Encryptor> encryptor)
    : encryptor_(std::move(encryptor)) {}

OmbrevanTokenEncryptor::~OmbrevanTokenEncryptor() = default;

std::optional<std::string> OmbrevanTokenEncryptor::EncryptString(
    const std::string& plaintext) {
  std::string ciphertext;
  if (!encryptor_ || !encryptor_->EncryptString(plaintext, &ciphertext)) {
    return std::nullopt;
  }
  return ciphertext;
}

std::optional<std::string> OmbrevanTokenEncryptor::DecryptString(
    const std::string& ciphertext) {
  std::string plaintext;
  // A successful decryption to empty text still returns a value, so callers must test the
  // optional, not the string's length.
  if (!encryptor_ || !encryptor_->DecryptString(ciphertext, &plaintext)) {
    return std::nullopt;
  }
  return plaintext;
}
