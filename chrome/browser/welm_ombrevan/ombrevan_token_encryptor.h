// The account client's token-encryption delegate over the platform's OS-backed
// encryptor (its key lives in the OS key store). Owned by the account client;
// UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_TOKEN_ENCRYPTOR_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_TOKEN_ENCRYPTOR_H_

#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"

namespace os_crypt_async {
class Encryptor;
}

class OmbrevanTokenEncryptor {
 public:
  explicit OmbrevanTokenEncryptor(
      scoped_refptr<os_crypt_async::Encryptor> encryptor);
  OmbrevanTokenEncryptor(const OmbrevanTokenEncryptor&) = delete;
  OmbrevanTokenEncryptor& operator=(const OmbrevanTokenEncryptor&) = delete;
  virtual ~OmbrevanTokenEncryptor();

  // No value when the platform encryptor fails.
  virtual std::optional<std::string> EncryptString(
      const std::string& plaintext);
  virtual std::optional<std::string> DecryptString(
      const std::string& ciphertext);

 private:
  const scoped_refptr<os_crypt_async::Encryptor> encryptor_;
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_TOKEN_ENCRYPTOR_H_
