// The account client's data types and its pure steps: discovery parsing, the
// authorization request, redirect recognition, form bodies, token replies, ID
// token and key-set checks, user info and display-text cleaning. No state; any
// sequence.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AUTH_UTIL_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AUTH_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/time.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "url/gurl.h"

inline constexpr char kOmbrevanRedirectUri[] =
    "com.getwelma.welma:/oauth2redirect";
inline constexpr char kOmbrevanScope[] = "openid profile email offline_access";
// Pending attempts older than this are no longer answered.
inline constexpr base::TimeDelta kOmbrevanAttemptLifetime = base::Seconds(600);
// Clock skew allowed for the ID token's "exp" and "iat".
inline constexpr base::TimeDelta kOmbrevanClockSkew = base::Seconds(60);
inline constexpr size_t kOmbrevanNameMaxLength = 40;
inline constexpr size_t kOmbrevanEmailMaxLength = 254;

enum class OmbrevanAccountState {
  kSignedOut = 0,
  kSigningIn = 1,
  kSignedIn = 2,
  kNeedsSignInAgain = 3,
};

// "signedOut", "signingIn", "signedIn" or "needsSignInAgain".
const char* OmbrevanAccountStateName(OmbrevanAccountState state);

struct OmbrevanDiscovery {
  std::string issuer;
  GURL authorization_endpoint;
  GURL token_endpoint;
  GURL userinfo_endpoint;
  GURL revocation_endpoint;
  GURL end_session_endpoint;
  GURL jwks_uri;
};

struct PendingAttempt {
  std::string state;
  std::string nonce;
  std::string code_verifier;
  base::Time created;
  bool silent = false;
  std::string expected_email;
};

struct OmbrevanAccount {
  std::string sub;
  std::string name;
  std::string email;
  GURL picture;
};

struct OmbrevanTokens {
  std::string access;
  std::string refresh;
  // Null when unset, which counts as long past.
  base::Time expiry;
};

struct TokenResponse {
  std::string access_token;
  std::string refresh_token;
  std::string id_token;
  base::TimeDelta expires_in;
  // Empty when the reply is usable.
  std::string error;
};

// Discovery.
std::optional<OmbrevanDiscovery> ParseDiscovery(std::string_view text,
                                                const GURL& issuer);

// Authorization request and redirect.
PendingAttempt MakeAuthRequestParams(bool silent);
GURL BuildAuthorizationUrl(const OmbrevanDiscovery& discovery,
                           const OmbrevanConfig& config,
                           const PendingAttempt& attempt);
bool IsOmbrevanRedirect(const GURL& url);
// The first value of `key` in `url`'s query, unescaped ("+" read as a space).
std::optional<std::string> GetQueryValue(const GURL& url, std::string_view key);
// Query-parameter escaping: all but letters, digits and !'()*-._~ become %XX;
// a space becomes "+" or, with `space_as_plus` false, "%20".
std::string EscapeOmbrevanQueryText(std::string_view text, bool space_as_plus);

// Form bodies.
std::string MakeCodeExchangeBody(const OmbrevanConfig& config,
                                 std::string_view code,
                                 std::string_view code_verifier);
std::string MakeRefreshBody(const OmbrevanConfig& config,
                            std::string_view refresh_token);
std::string MakeRevocationBody(const OmbrevanConfig& config,
                               std::string_view refresh_token);

TokenResponse ParseTokenResponse(std::string_view text);

// ID token and key set. The key comes back as DER SubjectPublicKeyInfo.
std::optional<std::vector<uint8_t>> FindJwk(std::string_view key_set,
                                            std::string_view kid);
std::optional<std::string> VerifyIdToken(std::string_view id_token,
                                         std::string_view key_set,
                                         const OmbrevanConfig& config,
                                         std::string_view nonce,
                                         base::Time now);

// User info and display text.
std::optional<OmbrevanAccount> ParseUserInfo(std::string_view text);
std::string SanitizeDisplayText(std::string_view text, size_t limit);
bool IsOmbrevanPictureUrl(const GURL& url);

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_AUTH_UTIL_H_
