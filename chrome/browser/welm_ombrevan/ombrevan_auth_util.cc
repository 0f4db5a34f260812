/*
 * Builds the requests for signing in with the account service and turns its replies into checked
 * values, touching no network itself. ParseDiscovery supplies the endpoints, MakeAuthRequestParams
 * the random values and BuildAuthorizationUrl the address to open; IsOmbrevanRedirect and
 * GetQueryValue then read the answer, and MakeCodeExchangeBody and ParseTokenResponse trade its
 * code for tokens. The PendingAttempt has to be kept until the end, because its verifier goes into
 * the exchange and its nonce into VerifyIdToken. The parsers return nullopt for refused input,
 * except ParseTokenResponse, which sets an error string.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"

#include <array>
#include <initializer_list>
#include <span>
#include <utility>

#include "base/base64url.h"
#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "crypto/random.h"
#include "crypto/sha2.h"
#include "crypto/signature_verifier.h"

namespace {

// 32 bytes make 43 Base64url characters without padding (256 bits at 6 per character, rounded up).
// PKCE wants at least 43 in a code verifier, so 31 bytes, giving 42, would be too few.
constexpr size_t kRandomValueBytes = 32;
constexpr base::TimeDelta kDefaultExpiresIn = base::Seconds(300);

// Hosts of the public image service that serves account pictures, and the
// account service's own domain; settings of the service.
constexpr std::array<std::string_view, 4> kPictureHosts = {
    "img1.ombrevanusercontent.com", "img2.ombrevanusercontent.com",
    "img3.ombrevanusercontent.com", "img4.ombrevanusercontent.com"};
constexpr char kServiceDomainSuffix[] = ".ombrevan.com";

// Text that parses to something other than an object, such as "[]", gives nullopt just like text
// that does not parse, so callers have one failure to handle.
std::optional<base::Value::Dict> ReadJsonDict(std::string_view text) {
  return base::JSONReader::ReadDict(text, base::JSON_PARSE_RFC,
                                    base::JSONReader::kStackMaxDepth);
}

std::string RandomBase64Url() {
  std::vector<uint8_t> bytes = crypto::RandBytesAsVector(kRandomValueBytes);
  std::string out;
  base::Base64UrlEncode(bytes, base::Base64UrlEncodePolicy::OMIT_PADDING, &out);
  return out;
}

bool IsLoopbackHttpIssuer(const GURL& issuer) {
  return issuer.SchemeIs("http") && IsAcceptableIssuerUrl(issuer);
}

// The host must equal the issuer's exactly, so a sub-domain is refused, while the port is not
// compared. An http endpoint needs an http issuer that IsAcceptableIssuerUrl accepts; it cannot be
// paired with an https issuer.
bool IsAcceptableEndpoint(const GURL& url, const GURL& issuer) {
  if (!url.is_valid() || url.has_username() || url.has_password()) {
    return false;
  }
  const bool scheme_ok = url.SchemeIs("https") ||
                         (url.SchemeIs("http") && IsLoopbackHttpIssuer(issuer));
  return scheme_ok && url.host() == issuer.host();
}

// `query` may already hold the endpoint's own parameters, so the separator depends on whether it
// is empty. Spaces become "+" here but "%20" in MakeFormBody.
void AppendQueryParam(std::string* query,
                      std::string_view name,
                      std::string_view value) {
  if (!query->empty()) {
    query->push_back('&');
  }
  query->append(EscapeOmbrevanQueryText(name, true));
  query->push_back('=');
  query->append(EscapeOmbrevanQueryText(value, true));
}

std::string MakeFormBody(
    std::initializer_list<std::pair<std::string_view, std::string_view>>
        fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) {
      body.push_back('&');
    }
    body.append(EscapeOmbrevanQueryText(name, false));
    body.push_back('=');
    body.append(EscapeOmbrevanQueryText(value, false));
  }
  return body;
}

// A "%" without two hex digits after it is kept instead of failing, so "5%" stays "5%". "%2B"
// becomes "+" and is not read again as a space, because each input character is consumed once.
std::string UnescapeQueryText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() &&
               base::HexDigitToInt(text[i + 1]) >= 0 &&
               base::HexDigitToInt(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(base::HexDigitToInt(text[i + 1]) * 16 +
                                      base::HexDigitToInt(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
  std::string out;
  if (!base::Base64UrlDecode(text, base::Base64UrlDecodePolicy::IGNORE_PADDING,
                             &out)) {
    return std::nullopt;
  }
  return out;
}

// DER pieces for an RSA SubjectPublicKeyInfo.
void AppendDerLength(size_t length, std::string* out) {
  // Lengths below 128 fit in one byte. Longer ones get 0x80 plus the number of length bytes, then
  // the length with its high byte first: 300 is 0x12c and becomes 82 01 2c.
  if (length < 0x80) {
    out->push_back(static_cast<char>(length));
    return;
  }
  std::string bytes;
  while (length > 0) {
    bytes.insert(bytes.begin(), static_cast<char>(length & 0xff));
    length >>= 8;
  }
  out->push_back(static_cast<char>(0x80 | bytes.size()));
  out->append(bytes);
}

std::string DerElement(uint8_t tag, std::string_view contents) {
  std::string out(1, static_cast<char>(tag));
  AppendDerLength(contents.size(), &out);
  out.append(contents);
  return out;
}

// A big-endian unsigned integer as a DER INTEGER; nothing for zero bytes.
std::optional<std::string> DerUnsignedInteger(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size() && bytes[start] == 0) {
    ++start;
  }
  if (start == bytes.size()) {
    return std::nullopt;
  }
  std::string contents(bytes.substr(start));
  // DER integers are signed, so a set top bit would make the value negative. The byte 80 becomes
  // 02 02 00 80, while 01 00 01 needs no extra byte and becomes 02 03 01 00 01.
  if (static_cast<uint8_t>(contents[0]) & 0x80) {
    contents.insert(contents.begin(), '\0');
  }
  return DerElement(0x02, contents);
}

// Builds from the inside out, because an outer element needs the length of its contents: two
// integers, a sequence around them, a bit string, then the outer sequence. Gives nullopt if either
// number is empty or zero.
std::optional<std::vector<uint8_t>> MakeRsaSpki(std::string_view modulus,
                                                std::string_view exponent) {
  std::optional<std::string> n = DerUnsignedInteger(modulus);
  std::optional<std::string> e = DerUnsignedInteger(exponent);
  if (!n || !e) {
    return std::nullopt;
  }
  static constexpr char kRsaAlgorithm[] =
      "\x30\x0d\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01\x05\x00";
  const std::string public_key = DerElement(0x30, *n + *e);
  // The first byte of a bit string counts the unused bits at its end, here none.
  const std::string bit_string =
      DerElement(0x03, std::string(1, '\0') + public_key);
  // The length is explicit because kRsaAlgorithm has a zero byte of its own at the end, which a
  // C-string conversion would drop. The 1 taken off is the literal's terminator.
  const std::string spki = DerElement(
      0x30, std::string(kRsaAlgorithm, sizeof(kRsaAlgorithm) - 1) + bit_string);
  return std::vector<uint8_t>(spki.begin(), spki.end());
}

// Seconds since the Unix epoch; 0 is the earliest possible time.
base::Time TimeFromClaim(double seconds) {
  // Keeps a zero claim earlier than what it is compared with: an "exp" of 0 has run out, and an
  // "iat" of 0 is not in the future.
  if (seconds == 0) {
    return base::Time::Min();
  }
  return base::Time::UnixEpoch() + base::Seconds(seconds);
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Matches control characters, invisible marks that steer text direction, and the byte order mark.
// Tab and newline are in the first range, so SanitizeDisplayText deletes them and does not turn
// them into spaces. No surrogate matches, so testing single code units cannot split a pair.
bool IsRemovedCodeUnit(char16_t c) {
  return c <= 0x1f || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e ||
         c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

}  // namespace

const char* OmbrevanAccountStateName(OmbrevanAccountState state) {
  // There is no default case, so a compiler can warn when a state is added without a name. The
  // return after the switch covers values outside the enum.
  switch (state) {
    case OmbrevanAccountState::kSignedOut:
      return "signedOut";
    case OmbrevanAccountState::kSigningIn:
      return "signingIn";
    case OmbrevanAccountState::kSignedIn:
      return "signedIn";
    case OmbrevanAccountState::kNeedsSignInAgain:
      return "needsSignInAgain";
  }
  return "signedOut";
}

std::optional<OmbrevanDiscovery> ParseDiscovery(std::string_view text,
                                                const GURL& issuer) {
  std::optional<base::Value::Dict> dict = ReadJsonDict(text);
  if (!dict) {
    return std::nullopt;
  }
  const std::string* issuer_text = dict->FindString("issuer");
  // Comparing as GURLs accepts an issuer without the final slash, since parsing adds it. The
  // validity test is needed because two invalid URLs with the same text compare equal.
  if (!issuer_text || GURL(*issuer_text) != issuer || !issuer.is_valid()) {
    return std::nullopt;
  }
  OmbrevanDiscovery discovery;
  discovery.issuer = *issuer_text;
  const std::pair<const char*, GURL*> endpoints[] = {
      {"authorization_endpoint", &discovery.authorization_endpoint},
      {"token_endpoint", &discovery.token_endpoint},
      {"userinfo_endpoint", &discovery.userinfo_endpoint},
      {"revocation_endpoint", &discovery.revocation_endpoint},
      {"end_session_endpoint", &discovery.end_session_endpoint},
      {"jwks_uri", &discovery.jwks_uri},
  };
  // An endpoint that is absent, not a string or unacceptable refuses the whole document, so a
  // caller cannot get a half-filled result.
  for (const auto& [key, field] : endpoints) {
    const std::string* value = dict->FindString(key);
    if (!value) {
      return std::nullopt;
    }
    GURL url(*value);
    if (!IsAcceptableEndpoint(url, issuer)) {
      return std::nullopt;
    }
    *field = std::move(url);
  }
  return discovery;
}

// The three random strings are drawn separately, so the state and nonce, which go into the URL,
// reveal nothing about code_verifier, which stays out of it. expected_email is left empty.
PendingAttempt MakeAuthRequestParams(bool silent) {
  PendingAttempt attempt;
  attempt.state = RandomBase64Url();
  attempt.nonce = RandomBase64Url();
  attempt.code_verifier = RandomBase64Url();
  attempt.created = base::Time::Now();
  attempt.silent = silent;
  return attempt;
}

GURL BuildAuthorizationUrl(const OmbrevanDiscovery& discovery,
                           const OmbrevanConfig& config,
                           const PendingAttempt& attempt) {
  std::string challenge;
  // SHA256HashString returns the 32 raw digest bytes, not hex, and the S256 method encodes exactly
  // those. The service checks the result against the verifier sent later by MakeCodeExchangeBody.
  base::Base64UrlEncode(crypto::SHA256HashString(attempt.code_verifier),
                        base::Base64UrlEncodePolicy::OMIT_PADDING, &challenge);
  std::string query = discovery.authorization_endpoint.query();
  AppendQueryParam(&query, "response_type", "code");
  AppendQueryParam(&query, "client_id", config.client_id);
  AppendQueryParam(&query, "redirect_uri", kOmbrevanRedirectUri);
  AppendQueryParam(&query, "scope", kOmbrevanScope);
  AppendQueryParam(&query, "state", attempt.state);
  AppendQueryParam(&query, "nonce", attempt.nonce);
  AppendQueryParam(&query, "code_challenge", challenge);
  AppendQueryParam(&query, "code_challenge_method", "S256");
  // "prompt=none" asks the service to answer without showing a page, so a silent attempt gets an
  // error reply when the user would have to act.
  if (attempt.silent) {
    AppendQueryParam(&query, "prompt", "none");
  }
  GURL::Replacements replacements;
  // Replacements refers to this text without copying it, so `query` must stay alive and unchanged
  // until ReplaceComponents returns.
  replacements.SetQueryStr(query);
  return discovery.authorization_endpoint.ReplaceComponents(replacements);
}

// GURL lowers the scheme's letters but not the path's, so the scheme matches in either case and
// the path only exactly. Query and fragment are ignored.
bool IsOmbrevanRedirect(const GURL& url) {
  return url.is_valid() && url.SchemeIs("com.getwelma.welma") &&
         url.path() == "/oauth2redirect";
}

std::optional<std::string> GetQueryValue(const GURL& url,
                                         std::string_view key) {
  const std::string query = url.query();
  for (std::string_view pair : base::SplitStringPiece(
           query, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL)) {
    const size_t equals = pair.find('=');
    std::string_view name = pair.substr(0, equals);
    if (UnescapeQueryText(name) != key) {
      continue;
    }
    // A name without "=" counts as present with an empty value, which callers can tell from
    // nullopt for an absent name.
    return equals == std::string_view::npos
               ? std::string()
               : UnescapeQueryText(pair.substr(equals + 1));
  }
  return std::nullopt;
}

std::string EscapeOmbrevanQueryText(std::string_view text, bool space_as_plus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (base::IsAsciiAlphaNumeric(c) ||
        std::string_view("!'()*-._~").find(c) != std::string_view::npos) {
      out.push_back(c);
    } else if (c == ' ' && space_as_plus) {
      out.push_back('+');
    } else {
      // char may be signed, and a negative value would index outside kHex. Escaping goes byte by
      // byte, so the two UTF-8 bytes of U+00E9 give "%C3%A9".
      const auto byte = static_cast<uint8_t>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  return out;
}

std::string MakeCodeExchangeBody(const OmbrevanConfig& config,
                                 std::string_view code,
                                 std::string_view code_verifier) {
  return MakeFormBody({{"grant_type", "authorization_code"},
                       {"code", code},
                       {"redirect_uri", kOmbrevanRedirectUri},
                       {"client_id", config.client_id},
                       {"code_verifier", code_verifier}});
}

std::string MakeRefreshBody(const OmbrevanConfig& config,
                            std::string_view refresh_token) {
  return MakeFormBody({{"grant_type", "refresh_token"},
                       {"refresh_token", refresh_token},
                       {"client_id", config.client_id}});
}

std::string MakeRevocationBody(const OmbrevanConfig& config,
                               std::string_view refresh_token) {
  return MakeFormBody({{"token", refresh_token},
                       {"token_type_hint", "refresh_token"},
                       {"client_id", config.client_id}});
}

// A failure sets a non-empty `error`, so callers can test that field alone. The refresh and ID
// tokens are optional and stay empty when absent.
TokenResponse ParseTokenResponse(std::string_view text) {
  TokenResponse response;
  std::optional<base::Value::Dict> dict = ReadJsonDict(text);
  if (!dict) {
    response.error = "malformed";
    return response;
  }
  // Read before the tokens, so a reply holding both an error and an access token counts as failed.
  // An empty error text is replaced because an empty `error` means success.
  if (const std::string* error = dict->FindString("error")) {
    response.error = error->empty() ? "malformed" : *error;
    return response;
  }
  const std::string* access = dict->FindString("access_token");
  if (!access || access->empty()) {
    response.error = "malformed";
    return response;
  }
  response.access_token = *access;
  if (const std::string* refresh = dict->FindString("refresh_token")) {
    response.refresh_token = *refresh;
  }
  if (const std::string* id_token = dict->FindString("id_token")) {
    response.id_token = *id_token;
  }
  std::optional<double> expires_in = dict->FindDouble("expires_in");
  response.expires_in = expires_in && *expires_in > 0
                            ? base::Seconds(*expires_in)
                            : kDefaultExpiresIn;
  return response;
}

// The first matching entry decides: if its numbers cannot be decoded, the search ends in nullopt
// and a later entry with the same id is not tried. Entries that do not match are skipped.
std::optional<std::vector<uint8_t>> FindJwk(std::string_view key_set,
                                            std::string_view kid) {
  std::optional<base::Value::Dict> dict = ReadJsonDict(key_set);
  const base::Value::List* keys = dict ? dict->FindList("keys") : nullptr;
  if (!keys) {
    return std::nullopt;
  }
  for (const base::Value& element : *keys) {
    const base::Value::Dict* key = element.GetIfDict();
    if (!key) {
      continue;
    }
    const std::string* key_id = key->FindString("kid");
    const std::string* kty = key->FindString("kty");
    // Find, unlike FindString, tells a "use" of the wrong type from a missing one. Missing is
    // accepted; present must be the string "sig".
    const base::Value* use = key->Find("use");
    if (!key_id || *key_id != kid || !kty || *kty != "RSA" ||
        (use && !(use->is_string() && use->GetString() == "sig"))) {
      continue;
    }
    const std::string* n = key->FindString("n");
    const std::string* e = key->FindString("e");
    std::optional<std::string> modulus = n ? DecodeBase64Url(*n) : std::nullopt;
    std::optional<std::string> exponent =
        e ? DecodeBase64Url(*e) : std::nullopt;
    if (!modulus || !exponent) {
      return std::nullopt;
    }
    return MakeRsaSpki(*modulus, *exponent);
  }
  return std::nullopt;
}

// Checks shape, signature and claims in that order and returns the "sub" claim. The payload is not
// parsed until the signature over it has passed, and a failure gives nullopt without a reason.
std::optional<std::string> VerifyIdToken(std::string_view id_token,
                                         std::string_view key_set,
                                         const OmbrevanConfig& config,
                                         std::string_view nonce,
                                         base::Time now) {
  std::vector<std::string_view> parts = base::SplitStringPiece(
      id_token, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  if (parts.size() != 3 || parts[0].empty() || parts[1].empty() ||
      parts[2].empty()) {
    return std::nullopt;
  }
  std::optional<std::string> header = DecodeBase64Url(parts[0]);
  std::optional<std::string> payload = DecodeBase64Url(parts[1]);
  std::optional<std::string> signature = DecodeBase64Url(parts[2]);
  if (!header || !payload || !signature) {
    return std::nullopt;
  }

  std::optional<base::Value::Dict> header_dict = ReadJsonDict(*header);
  if (!header_dict) {
    return std::nullopt;
  }
  const std::string* alg = header_dict->FindString("alg");
  const std::string* kid = header_dict->FindString("kid");
  // The algorithm is fixed here and not chosen by the token, so "none" or an HMAC type does not
  // reach the verifier.
  if (!alg || *alg != "RS256" || !kid) {
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> key = FindJwk(key_set, *kid);
  if (!key) {
    return std::nullopt;
  }
  crypto::SignatureVerifier verifier;
  if (!verifier.VerifyInit(crypto::SignatureVerifier::RSA_PKCS1_SHA256,
                           AsBytes(*signature), *key)) {
    return std::nullopt;
  }
  // The signature covers the encoded text, not the decoded JSON. The 1 is the dot between the
  // parts: with parts of 2 and 3 characters, the first 6 are signed.
  verifier.VerifyUpdate(
      AsBytes(id_token.substr(0, parts[0].size() + parts[1].size() + 1)));
  if (!verifier.VerifyFinal()) {
    return std::nullopt;
  }

  std::optional<base::Value::Dict> claims = ReadJsonDict(*payload);
  if (!claims) {
    return std::nullopt;
  }
  const std::string* iss = claims->FindString("iss");
  if (!iss || GURL(*iss) != config.issuer) {
    return std::nullopt;
  }
  const base::Value* aud = claims->Find("aud");
  bool audience_ok = false;
  if (aud && aud->is_string()) {
    audience_ok = aud->GetString() == config.client_id;
  } else if (aud && aud->GetIfList()) {
    for (const base::Value& entry : *aud->GetIfList()) {
      audience_ok |= entry.is_string() && entry.GetString() == config.client_id;
    }
  }
  if (!audience_ok) {
    return std::nullopt;
  }
  std::optional<double> exp = claims->FindDouble("exp");
  std::optional<double> iat = claims->FindDouble("iat");
  // The two edges differ: with 60 seconds of skew, an "exp" exactly 60 s ago is refused, while an
  // "iat" exactly 60 s ahead is accepted.
  if (!exp || !iat || !(TimeFromClaim(*exp) > now - kOmbrevanClockSkew) ||
      TimeFromClaim(*iat) > now + kOmbrevanClockSkew) {
    return std::nullopt;
  }
  const std::string* claimed_nonce = claims->FindString("nonce");
  if (!claimed_nonce || *claimed_nonce != nonce) {
    return std::nullopt;
  }
  const std::string* sub = claims->FindString("sub");
  if (!sub || sub->empty()) {
    return std::nullopt;
  }
  return *sub;
}

std::optional<OmbrevanAccount> ParseUserInfo(std::string_view text) {
  std::optional<base::Value::Dict> dict = ReadJsonDict(text);
  const std::string* sub = dict ? dict->FindString("sub") : nullptr;
  if (!sub || sub->empty()) {
    return std::nullopt;
  }
  OmbrevanAccount account;
  account.sub = *sub;
  if (const std::string* name = dict->FindString("name")) {
    account.name = SanitizeDisplayText(*name, kOmbrevanNameMaxLength);
  }
  if (const std::string* email = dict->FindString("email")) {
    account.email = SanitizeDisplayText(*email, kOmbrevanEmailMaxLength);
  }
  // Stored without a check, so it may be an invalid URL; IsOmbrevanPictureUrl is the separate test
  // for it.
  if (const std::string* picture = dict->FindString("picture")) {
    account.picture = GURL(*picture);
  }
  return account;
}

// Works in UTF-16, so `limit` counts code units and U+1F600 uses up two. The limit applies after
// cleaning, so removed characters do not count.
std::string SanitizeDisplayText(std::string_view text, size_t limit) {
  const std::u16string input = base::UTF8ToUTF16(text);
  std::u16string out;
  out.reserve(input.size());
  bool pending_space = false;
  for (char16_t c : input) {
    if (IsRemovedCodeUnit(c)) {
      continue;
    }
    if (base::IsUnicodeWhitespace(c)) {
      // A space is held back until a kept character follows, which drops trailing whitespace and
      // shrinks runs to one space. While `out` is empty nothing is held, which drops leading
      // whitespace.
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) {
      out.push_back(u' ');
      pending_space = false;
    }
    out.push_back(c);
  }
  if (out.size() > limit) {
    out.resize(limit);
    // The cut may leave the first half of a surrogate pair, which is not valid text alone.
    // Dropping it can make the result one unit shorter than the limit.
    if (!out.empty() && out.back() >= 0xd800 && out.back() <= 0xdbff) {
      out.pop_back();
    }
  }
  return base::UTF16ToUTF8(out);
}

bool IsOmbrevanPictureUrl(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs("https") || url.has_username() ||
      url.has_password() || url.has_port()) {
    return false;
  }
  const std::string host = url.host();
  for (std::string_view picture_host : kPictureHosts) {
    if (host == picture_host) {
      return true;
    }
  }
  // The suffix starts with a dot, so "cdn.ombrevan.com" fits and "evilombrevan.com" does not. The
  // size test asks for at least one character before its 13.
  return host.size() > sizeof(kServiceDomainSuffix) - 1 &&
         base::EndsWith(host, kServiceDomainSuffix);
}
