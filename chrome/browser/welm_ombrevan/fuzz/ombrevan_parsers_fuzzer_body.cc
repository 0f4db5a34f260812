/*
 * Runs one input through the parsers of the service's replies and returns false at the first
 * accepted result that breaks a rule. A refused input counts as a pass, so only what a parser lets
 * through is examined. The configuration and key set are built once and shared by later calls, and
 * the clock is fixed, so an input gives the same verdict on every run.
 */
#include "chrome/browser/welm_ombrevan/fuzz/ombrevan_parsers_fuzzer_body.h"

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"

namespace ombrevan_test {
namespace {

bool EndpointOk(const GURL& url, const GURL& issuer) {
  return url.is_valid() && url.SchemeIs("https") && !url.has_username() &&
         !url.has_password() && url.host() == issuer.host();
}

// The limit counts UTF-16 units, so an emoji outside the basic plane uses two. Malformed UTF-8
// turns into replacement characters on the way to UTF-16 and no longer equals `text` on the way
// back.
bool DisplayTextOk(const std::string& text, size_t limit) {
  std::u16string wide = base::UTF8ToUTF16(text);
  return wide.size() <= limit && base::UTF16ToUTF8(wide) == text;
}

}  // namespace

bool OmbrevanParsersKeepPromises(std::string_view input) {
  static const OmbrevanConfig* const config = [] {
    auto* made = new OmbrevanConfig(OmbrevanConfig::ForEnvironment(false));
    made->client_id = kTestClientId;
    return made;
  }();
  static const std::string* const key_set =
      new std::string(TestSigningKey::Get().KeySetJson());
  const base::Time now = base::Time::UnixEpoch() + base::Seconds(1700000000);

  if (std::optional<OmbrevanDiscovery> discovery =
          ParseDiscovery(input, config->issuer)) {
    for (const GURL* endpoint :
         {&discovery->authorization_endpoint, &discovery->token_endpoint,
          &discovery->userinfo_endpoint, &discovery->revocation_endpoint,
          &discovery->end_session_endpoint, &discovery->jwks_uri}) {
      if (!EndpointOk(*endpoint, config->issuer)) {
        return false;
      }
    }
  }

  TokenResponse reply = ParseTokenResponse(input);
  // An empty error marks success, which must bring a usable token and a lifetime above zero.
  if (reply.error.empty() &&
      (reply.access_token.empty() || !reply.expires_in.is_positive())) {
    return false;
  }

  if (std::optional<OmbrevanAccount> account = ParseUserInfo(input)) {
    if (account->sub.empty() ||
        !DisplayTextOk(account->name, kOmbrevanNameMaxLength) ||
        !DisplayTextOk(account->email, kOmbrevanEmailMaxLength)) {
      return false;
    }
  }

  // The result is ignored; the call is here to expose crashes.
  FindJwk(input, kTestKid);
  if (VerifyIdToken(input, *key_set, *config, "nonce", now)) {
    // Only the test key signs, and its private half is not in the input.
    return false;
  }

  size_t split = input.find('\0');
  if (split != std::string_view::npos) {
    // For "h\0p" this signs header "h" and payload "p"; later NULs stay in the payload.
    std::string token = TestSigningKey::Get().SignTexts(
        input.substr(0, split), input.substr(split + 1));
    std::optional<std::string> sub =
        VerifyIdToken(token, *key_set, *config, "nonce", now);
    // Refusal is fine here, but an accepted token must name a subject.
    if (sub && sub->empty()) {
      return false;
    }
  }
  return true;
}

}  // namespace ombrevan_test
