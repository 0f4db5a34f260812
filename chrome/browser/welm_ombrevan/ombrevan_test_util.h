// Test support for the account client: an RSA signing key that issues ID
// tokens and publishes itself as a key set, and the discovery document of a
// service at a given issuer.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_TEST_UTIL_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_TEST_UTIL_H_

#include <string>
#include <string_view>

#include "base/time/time.h"
#include "base/values.h"
#include "url/gurl.h"

namespace ombrevan_test {

inline constexpr char kTestClientId[] = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
inline constexpr char kTestKid[] = "key-1";

// One RSA-2048 key, made once per process.
class TestSigningKey {
 public:
  static const TestSigningKey& Get();

  // {"keys": [ {kty RSA, kid, use sig, n, e} ]} with `kid` and `use` ("" drops
  // "use").
  std::string KeySetJson(const std::string& kid = kTestKid,
                         const std::string& use = "sig") const;
  // base64url(header) "." base64url(payload) "." base64url(RS256 signature).
  std::string Sign(const base::Value::Dict& header,
                   const base::Value::Dict& payload) const;
  // As Sign, over header and payload texts as given.
  std::string SignTexts(std::string_view header_json,
                        std::string_view payload_json) const;
  // A valid token's claims for `issuer`, `nonce` and `sub` at `now`.
  static base::Value::Dict Claims(const GURL& issuer,
                                  const std::string& nonce,
                                  const std::string& sub,
                                  base::Time now);
  static base::Value::Dict Header(const std::string& alg = "RS256",
                                  const std::string& kid = kTestKid);

  std::string n() const { return n_; }
  std::string e() const { return e_; }

 private:
  TestSigningKey();
  std::string private_key_der_;
  std::string n_;
  std::string e_;
};

// A discovery document whose endpoints lie under `base` (scheme, host, port).
std::string DiscoveryJson(const GURL& issuer, const GURL& base);

}  // namespace ombrevan_test

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_TEST_UTIL_H_
