/*
 * Checks the sign-in helpers against fixed inputs, mostly as tables in which a row changes one
 * thing in a valid input and states whether it is still accepted. Tests of discovery, requests,
 * form bodies, replies and display text call the functions directly. The ID token tests share a
 * fixture that holds a signing key and a fixed time, so a token is signed, altered and verified
 * without a clock or a network. The last test feeds edited replies to the fuzz target's body.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"

#include <random>
#include <set>
#include <string>
#include <string_view>

#include "base/base64url.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "chrome/browser/welm_ombrevan/fuzz/ombrevan_parsers_fuzzer_body.h"
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"
#include "crypto/sha2.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace {

using ombrevan_test::TestSigningKey;

const GURL kIssuer("https://auth.example.test/");

// VerifyIdToken compares "aud" with this client_id and "iss" with this issuer, so both must agree
// with what the test tokens carry.
OmbrevanConfig TestConfig() {
  OmbrevanConfig config = OmbrevanConfig::WithIssuer(false, kIssuer);
  config.client_id = ombrevan_test::kTestClientId;
  return config;
}

std::string Json(const base::Value::Dict& dict) {
  std::string json;
  base::JSONWriter::Write(dict, &json);
  return json;
}

// The path of an endpoint is its own key name, so a value stored in the wrong field shows up as a
// wrong URL. Tests change a copy of this document one key at a time.
base::Value::Dict ValidDiscovery() {
  base::Value::Dict doc;
  doc.Set("issuer", "https://auth.example.test/");
  for (const char* key :
       {"authorization_endpoint", "token_endpoint", "userinfo_endpoint",
        "revocation_endpoint", "end_session_endpoint", "jwks_uri"}) {
    doc.Set(key, std::string("https://auth.example.test/") + key);
  }
  return doc;
}

// Without the slash the issuer is still the same GURL as kIssuer. The result keeps the text as
// received, which the first comparison below relies on.
TEST(OmbrevanDiscoveryTest, AcceptsValidDocumentAndIssuerWithoutSlash) {
  base::Value::Dict doc = ValidDiscovery();
  doc.Set("issuer", "https://auth.example.test");
  std::optional<OmbrevanDiscovery> discovery =
      ParseDiscovery(Json(doc), kIssuer);
  ASSERT_TRUE(discovery);
  EXPECT_EQ(discovery->issuer, "https://auth.example.test");
  EXPECT_EQ(discovery->token_endpoint.spec(),
            "https://auth.example.test/token_endpoint");
  EXPECT_EQ(discovery->jwks_uri.spec(), "https://auth.example.test/jwks_uri");
}

// A row replaces or removes one key of a valid document, so a refusal can be put down to that key.
// The row with port 8443 is the accepted one: host and scheme must fit, but the port is not
// compared.
TEST(OmbrevanDiscoveryTest, RefusesBadDocuments) {
  struct Case {
    const char* name;
    const char* key;
    // Null removes the key.
    const char* value;
    bool accepted;
  } cases[] = {
      {"other issuer host", "issuer", "https://evil.example.test/", false},
      {"issuer missing", "issuer", nullptr, false},
      {"token endpoint on other host", "token_endpoint",
       "https://evil.example.test/token", false},
      {"endpoint with port", "token_endpoint",
       "https://auth.example.test:8443/token", true},
      {"endpoint with user name", "token_endpoint",
       "https://user@auth.example.test/token", false},
      {"endpoint with password", "jwks_uri",
       "https://user:pw@auth.example.test/jwks", false},
      {"plain http endpoint", "userinfo_endpoint",
       "http://auth.example.test/userinfo", false},
      {"endpoint missing", "end_session_endpoint", nullptr, false},
      {"sub-domain endpoint", "revocation_endpoint",
       "https://x.auth.example.test/revoke", false},
      {"not a URL", "authorization_endpoint", "not a url", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value::Dict doc = ValidDiscovery();
    if (c.value) {
      doc.Set(c.key, c.value);
    } else {
      doc.Remove(c.key);
    }
    EXPECT_EQ(ParseDiscovery(Json(doc), kIssuer).has_value(), c.accepted);
  }
  // "[]" is valid JSON but no object, and "{" is not JSON at all. The number 5 further down shows
  // that an endpoint of the wrong type counts as missing.
  EXPECT_FALSE(ParseDiscovery("[]", kIssuer));
  EXPECT_FALSE(ParseDiscovery("{", kIssuer));
  base::Value::Dict doc = ValidDiscovery();
  doc.Set("token_endpoint", 5);
  EXPECT_FALSE(ParseDiscovery(Json(doc), kIssuer));
}

// The two http issuers differ in host, and the document names the same origin as its issuer both
// times, so the loopback rule alone decides. The last line shows that an issuer with a path is
// refused even over https.
TEST(OmbrevanDiscoveryTest, HttpOnlyForLoopbackIssuer) {
  const GURL loopback("http://127.0.0.1:4321/");
  EXPECT_TRUE(ParseDiscovery(
      ombrevan_test::DiscoveryJson(loopback, GURL("http://127.0.0.1:4321/")),
      loopback));
  const GURL remote("http://auth.example.test/");
  EXPECT_FALSE(ParseDiscovery(
      ombrevan_test::DiscoveryJson(remote, GURL("http://auth.example.test/")),
      remote));
  EXPECT_FALSE(IsAcceptableIssuerUrl(remote));
  EXPECT_TRUE(IsAcceptableIssuerUrl(kIssuer));
  EXPECT_FALSE(IsAcceptableIssuerUrl(GURL("https://auth.example.test/x/")));
}

// Four attempts with three values each put 12 strings into one set, so a repeat is caught both
// within an attempt and between attempts. 43 is the unpadded Base64url length of 32 random bytes.
TEST(OmbrevanAuthRequestTest, AttemptValuesAreFreshBase64Url) {
  std::set<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    PendingAttempt attempt = MakeAuthRequestParams(i % 2 == 0);
    EXPECT_EQ(attempt.silent, i % 2 == 0);
    for (const std::string* value :
         {&attempt.state, &attempt.nonce, &attempt.code_verifier}) {
      EXPECT_EQ(value->size(), 43u);
      for (char c : *value) {
        EXPECT_TRUE(base::IsAsciiAlphaNumeric(c) || c == '-' || c == '_') << c;
      }
      EXPECT_TRUE(seen.insert(*value).second);
    }
  }
}

// The endpoint already has a query, "lang=en", which must stay in front and be joined with "&".
// The space in "s t" becomes "+", while "~" in the nonce is left alone. The challenge is computed
// here separately from the verifier.
TEST(OmbrevanAuthRequestTest, BuildsAuthorizationUrl) {
  OmbrevanDiscovery discovery;
  discovery.authorization_endpoint =
      GURL("https://auth.example.test/authorize?lang=en");
  PendingAttempt attempt;
  attempt.state = "s t";
  attempt.nonce = "n~";
  attempt.code_verifier = "verifier";
  std::string challenge;
  base::Base64UrlEncode(crypto::SHA256HashString("verifier"),
                        base::Base64UrlEncodePolicy::OMIT_PADDING, &challenge);
  const std::string expected =
      "https://auth.example.test/authorize?lang=en&response_type=code"
      "&client_id=" +
      std::string(ombrevan_test::kTestClientId) +
      "&redirect_uri=com.getwelma.welma%3A%2Foauth2redirect"
      "&scope=openid+profile+email+offline_access&state=s+t&nonce=n~"
      "&code_challenge=" +
      challenge + "&code_challenge_method=S256";
  EXPECT_EQ(BuildAuthorizationUrl(discovery, TestConfig(), attempt).spec(),
            expected);
  // Silent mode may only append one parameter; the rest of the URL has to stay the same.
  attempt.silent = true;
  EXPECT_EQ(BuildAuthorizationUrl(discovery, TestConfig(), attempt).spec(),
            expected + "&prompt=none");
  EXPECT_EQ(challenge.size(), 43u);
}

// Letter case is ignored in the scheme, which GURL lowers, but counts in the path. A trailing
// slash makes a different path, while a query or fragment does not matter.
TEST(OmbrevanAuthRequestTest, RecognisesRedirectUri) {
  struct Case {
    const char* url;
    bool redirect;
  } cases[] = {
      {"com.getwelma.welma:/oauth2redirect", true},
      {"com.getwelma.welma:/oauth2redirect?code=1&state=2#x", true},
      {"COM.GETWELMA.WELMA:/oauth2redirect", true},
      {"com.getwelma.welma:/oauth2redirect/", false},
      {"com.getwelma.welma:/OAuth2redirect", false},
      {"https://evil.example/oauth2redirect", false},
      {"com.other.app:/oauth2redirect", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOmbrevanRedirect(GURL(c.url)), c.redirect) << c.url;
  }
}

// In "a%2Bb+c" the escaped plus stays a plus and the bare one becomes a space. "error" has no "="
// and "code" has nothing after it; both are present and empty, unlike "missing".
TEST(OmbrevanAuthRequestTest, ReadsFirstQueryValueUnescaped) {
  const GURL url(
      "com.getwelma.welma:/oauth2redirect?state=a%2Bb+c&state=second&error&"
      "code=");
  EXPECT_EQ(GetQueryValue(url, "state"), "a+b c");
  EXPECT_EQ(GetQueryValue(url, "error"), "");
  EXPECT_EQ(GetQueryValue(url, "code"), "");
  EXPECT_FALSE(GetQueryValue(url, "missing"));
}

// The bodies are compared as whole strings, so the field order is fixed too. In "c o/d+e" the
// space becomes "%20", since form bodies do not use "+", and the literal plus becomes "%2B". The
// last check uses the "+" form and a two-byte character.
TEST(OmbrevanFormBodyTest, EscapesFieldsInOrder) {
  const OmbrevanConfig config = TestConfig();
  const std::string client = ombrevan_test::kTestClientId;
  EXPECT_EQ(MakeCodeExchangeBody(config, "c o/d+e", "v!*"),
            "grant_type=authorization_code&code=c%20o%2Fd%2Be"
            "&redirect_uri=com.getwelma.welma%3A%2Foauth2redirect&client_id=" +
                client + "&code_verifier=v!*");
  EXPECT_EQ(MakeRefreshBody(config, "r&t"),
            "grant_type=refresh_token&refresh_token=r%26t&client_id=" + client);
  EXPECT_EQ(MakeRevocationBody(config, "r=t"),
            "token=r%3Dt&token_type_hint=refresh_token&client_id=" + client);
  EXPECT_EQ(EscapeOmbrevanQueryText("\xc3\xa9 '()", true), "%C3%A9+'()");
}

// expires_in_seconds has three meanings: above 0 it is the exact lifetime, -1 means the largest
// TimeDelta, and 0 means the lifetime is not checked because the reply has failed. The value
// 1.5e300 is too large for a TimeDelta and saturates, while 0 and -5 fall back to 300 seconds.
TEST(OmbrevanTokenResponseTest, ReadsReplies) {
  struct Case {
    const char* json;
    const char* error;
    int64_t expires_in_seconds;
  } cases[] = {
      {R"({"access_token":"a","refresh_token":"r","id_token":"i","expires_in":120})",
       "", 120},
      {R"({"access_token":"a"})", "", 300},
      {R"({"access_token":"a","expires_in":0})", "", 300},
      {R"({"access_token":"a","expires_in":-5})", "", 300},
      {R"({"access_token":"a","expires_in":1.5e300})", "", -1},
      {R"({"error":"invalid_grant","access_token":"a"})", "invalid_grant", 0},
      {R"({"error":""})", "malformed", 0},
      {R"({"access_token":""})", "malformed", 0},
      {R"({"access_token":5})", "malformed", 0},
      {"[1]", "malformed", 0},
      {"not json", "malformed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    TokenResponse response = ParseTokenResponse(c.json);
    EXPECT_EQ(response.error, c.error);
    if (c.expires_in_seconds > 0) {
      EXPECT_EQ(response.expires_in, base::Seconds(c.expires_in_seconds));
    } else if (c.expires_in_seconds < 0) {
      EXPECT_TRUE(response.expires_in.is_max());
    }
  }
  TokenResponse full = ParseTokenResponse(cases[0].json);
  EXPECT_EQ(full.access_token, "a");
  EXPECT_EQ(full.refresh_token, "r");
  EXPECT_EQ(full.id_token, "i");
}

// Claims() and Verify() use the same time, nonce and configuration, so an unchanged token passes
// and a test needs to alter only what it is about. The fixed time keeps the expiry cases
// independent of the machine's clock. The key is a reference to a shared object, not owned here.
class OmbrevanIdTokenTest : public testing::Test {
 protected:
  const base::Time now_ = base::Time::FromSecondsSinceUnixEpoch(1.8e9);
  const TestSigningKey& key_ = TestSigningKey::Get();

  base::Value::Dict Claims() {
    return TestSigningKey::Claims(kIssuer, "the-nonce", "user-1", now_);
  }
  // An empty `key_set` stands for the real one, so a test that wants a different set has to pass
  // text that is not empty.
  std::optional<std::string> Verify(const std::string& token,
                                    const std::string& key_set = "") {
    return VerifyIdToken(token, key_set.empty() ? key_.KeySetJson() : key_set,
                         TestConfig(), "the-nonce", now_);
  }
};

TEST_F(OmbrevanIdTokenTest, AcceptsValidToken) {
  EXPECT_EQ(Verify(key_.Sign(TestSigningKey::Header(), Claims())), "user-1");
}

// Claims are changed before signing, so the signature is good in these cases and a refusal comes
// from the claim checks.
TEST_F(OmbrevanIdTokenTest, ChecksClaims) {
  struct Case {
    const char* name;
    const char* key;
    base::Value value;
    bool accepted;
  };
  base::Value::List audience_list;
  audience_list.Append("other-client");
  audience_list.Append(ombrevan_test::kTestClientId);
  base::Value::List other_audience;
  other_audience.Append("other-client");
  const double t = now_.InSecondsFSinceUnixEpoch();
  // The time rows sit on both sides of the 60-second skew: "exp" is refused at exactly 60 s past,
  // "iat" is still accepted at exactly 60 s ahead. Zero counts as the earliest time, so it fails
  // as an expiry but passes as an issue time.
  Case cases[] = {
      {"exp 59 s past", "exp", base::Value(t - 59), true},
      {"exp 60 s past", "exp", base::Value(t - 60), false},
      {"exp 0", "exp", base::Value(0), false},
      {"exp as text", "exp", base::Value("9999999999"), false},
      {"iat 60 s ahead", "iat", base::Value(t + 60), true},
      {"iat 61 s ahead", "iat", base::Value(t + 61), false},
      {"iat 0", "iat", base::Value(0), true},
      {"aud list with client second", "aud", base::Value(audience_list.Clone()),
       true},
      {"aud list without client", "aud", base::Value(other_audience.Clone()),
       false},
      {"aud other", "aud", base::Value("other-client"), false},
      {"iss without slash", "iss", base::Value("https://auth.example.test"),
       true},
      {"iss other host", "iss", base::Value("https://evil.example.test/"),
       false},
      {"nonce other", "nonce", base::Value("The-nonce"), false},
      {"sub empty", "sub", base::Value(""), false},
      {"sub number", "sub", base::Value(7), false},
  };
  // Not const, because base::Value can be moved but not copied; a row's value is used up by its
  // own pass.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value::Dict claims = Claims();
    claims.Set(c.key, std::move(c.value));
    EXPECT_EQ(Verify(key_.Sign(TestSigningKey::Header(), claims)).has_value(),
              c.accepted);
  }
  for (const char* missing : {"exp", "iat", "nonce", "aud", "iss", "sub"}) {
    SCOPED_TRACE(missing);
    base::Value::Dict claims = Claims();
    claims.Remove(missing);
    EXPECT_FALSE(Verify(key_.Sign(TestSigningKey::Header(), claims)));
  }
}

// These tokens fail before their claims are looked at: through the algorithm, the key id, the
// signature or the number and content of the parts.
TEST_F(OmbrevanIdTokenTest, RefusesBadHeaderSignatureOrShape) {
  for (const char* alg : {"none", "HS256", "RS512"}) {
    EXPECT_FALSE(Verify(key_.Sign(TestSigningKey::Header(alg), Claims())))
        << alg;
  }
  base::Value::Dict no_kid = TestSigningKey::Header();
  no_kid.Remove("kid");
  EXPECT_FALSE(Verify(key_.Sign(no_kid, Claims())));
  EXPECT_FALSE(
      Verify(key_.Sign(TestSigningKey::Header("RS256", "key-2"), Claims())));

  const std::string token = key_.Sign(TestSigningKey::Header(), Claims());
  const size_t last_dot = token.rfind('.');
  // The payload of one token under the signature of another.
  base::Value::Dict other = Claims();
  // "user-2" is as long as "user-1", so both tokens have their last dot at the same place and
  // last_dot can cut either one.
  other.Set("sub", "user-2");
  const std::string forged =
      key_.Sign(TestSigningKey::Header(), other).substr(0, last_dot) +
      token.substr(token.rfind('.'));
  EXPECT_FALSE(Verify(forged));
  // Next come a token of two parts, one of four with the last empty, one of three with an empty
  // signature, and one whose parts are not Base64url.
  EXPECT_FALSE(Verify(token.substr(0, last_dot)));
  EXPECT_FALSE(Verify(token + "."));
  EXPECT_FALSE(Verify(token.substr(0, last_dot + 1)));
  EXPECT_FALSE(Verify("a.b!.c"));
  // Padding on the parts is allowed.
  // A 256-byte signature needs two "=" of padding.
  EXPECT_TRUE(Verify(token + "=="));
}

TEST_F(OmbrevanIdTokenTest, FindsOnlySigningRsaKeys) {
  const std::string token = key_.Sign(TestSigningKey::Header(), Claims());
  // Verify fails here although the key is the right one, because its "use" is not "sig". FindJwk
  // also refuses an empty "use", so the next line passes only if the helper leaves the member out
  // for "".
  EXPECT_FALSE(Verify(token, key_.KeySetJson(ombrevan_test::kTestKid, "enc")));
  EXPECT_TRUE(Verify(token, key_.KeySetJson(ombrevan_test::kTestKid, "")));
  // Non-object entries and keys of other types are passed over.
  const std::string mixed =
      R"({"keys":[5,{"kid":"key-1","kty":"EC"},{"kid":"key-1","kty":"RSA","use":"enc","n":"AQ","e":"AQ"},)"
      R"({"kid":"key-1","kty":"RSA","n":")" +
      key_.n() + R"(","e":")" + key_.e() + R"("}]})";
  EXPECT_TRUE(Verify(token, mixed));
  // The first matching key decides, even when it is broken.
  const std::string broken_first =
      R"({"keys":[{"kid":"key-1","kty":"RSA","n":"!!","e":"AQAB"},{"kid":"key-1","kty":"RSA","n":")" +
      key_.n() + R"(","e":")" + key_.e() + R"("}]})";
  EXPECT_FALSE(FindJwk(broken_first, "key-1"));
  // "keys" must be a list and the document an object; other shapes give nullopt, the same as an
  // unknown key id.
  EXPECT_FALSE(FindJwk(R"({"keys":{}})", "key-1"));
  EXPECT_FALSE(FindJwk("[]", "key-1"));
}

// In the name, U+0007 and the tab are deleted and the space leads nothing, so the result is empty.
// An empty name is accepted while an empty "sub" is not. The picture "nope" is kept as an invalid
// URL, and 41 letters are cut to 40.
TEST(OmbrevanUserInfoTest, ParsesAndCleans) {
  std::optional<OmbrevanAccount> account = ParseUserInfo(
      R"({"sub":"u","name":"\u0007 \t","email":" a@b.test ","picture":"nope"})");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->sub, "u");
  EXPECT_EQ(account->name, "");
  EXPECT_EQ(account->email, "a@b.test");
  EXPECT_EQ(account->picture.possibly_invalid_spec(), "nope");
  EXPECT_FALSE(ParseUserInfo(R"({"sub":""})"));
  EXPECT_FALSE(ParseUserInfo(R"({"name":"x"})"));
  EXPECT_EQ(ParseUserInfo(std::string(R"({"sub":"u","name":")") +
                          std::string(41, 'x') + "\"}")
                ->name,
            std::string(40, 'x'));
}

// Removal is tested before whitespace, so a tab or U+0085 between letters vanishes and joins them,
// while two U+2003 become one plain space. The literals are split because a hex escape would
// otherwise take in a following "e" or "b" as another digit.
TEST(OmbrevanDisplayTextTest, Sanitizes) {
  struct Case {
    const char* input;
    size_t limit;
    const char* output;
  } cases[] = {
      {"  Ada \t\n Lovelace  ", 40, "Ada Lovelace"},
      {"a\tb", 40, "ab"},
      {"\xe2\x80\xae"
       "evil\xe2\x80\xac"
       "x",
       40, "evilx"},
      {"a\xc2\x85"
       "b",
       40, "ab"},
      {"a\xe2\x80\x83\xe2\x80\x83"
       "b",
       40, "a b"},
      {"abcdef", 3, "abc"},
      // U+1F600 is two code units; a cut between them drops both.
      {"ab\xf0\x9f\x98\x80", 3, "ab"},
      {"ab\xf0\x9f\x98\x80", 4, "ab\xf0\x9f\x98\x80"},
      {"\xef\xbb\xbf", 40, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SanitizeDisplayText(c.input, c.limit), c.output) << c.input;
  }
}

// Picture hosts are matched by full name, so "img9" is refused, while sub-domains of the service's
// own domain are accepted. The bare domain fails because the suffix begins with a dot, and so does
// a longer name that merely ends in the same letters.
TEST(OmbrevanPictureUrlTest, AllowsOnlyServiceHosts) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://img1.ombrevanusercontent.com/a.png", true},
      {"https://cdn.ombrevan.com/a.png", true},
      {"https://ombrevan.com/a.png", false},
      {"https://evilombrevan.com/a.png", false},
      {"http://cdn.ombrevan.com/a.png", false},
      {"https://cdn.ombrevan.com:8443/a.png", false},
      {"https://u@cdn.ombrevan.com/a.png", false},
      {"https://img9.ombrevanusercontent.com/a.png", false},
      {"not a url", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOmbrevanPictureUrl(GURL(c.url)), c.allowed) << c.url;
  }
}

// The fuzz target's body over the service's replies and a bounded number of
// mutations of them: no parser accepts what it promises to refuse.
TEST(OmbrevanParsersFuzzBodyTest, KeepsPromisesOnMutatedReplies) {
  using ombrevan_test::OmbrevanParsersKeepPromises;
  // Must be the issuer the fuzz body expects, since the discovery and claims seeds are built from
  // it and would otherwise be refused from the start.
  const GURL issuer("https://auth.ombrevan.com/");
  std::string header_json, claims_json;
  ASSERT_TRUE(base::JSONWriter::Write(
      ombrevan_test::TestSigningKey::Header(), &header_json));
  ASSERT_TRUE(base::JSONWriter::Write(
      ombrevan_test::TestSigningKey::Claims(
          issuer, "nonce", "sub-1",
          base::Time::UnixEpoch() + base::Seconds(1700000000)),
      &claims_json));
  const std::string seeds[] = {
      ombrevan_test::DiscoveryJson(issuer, issuer),
      R"({"access_token": "a", "refresh_token": "r", "id_token": "i",
          "expires_in": 1e300})",
      R"({"sub": "s", "name": "\u202e\t Ada\u0000 ", "email": "a@b",
          "picture": "https://img1.ombrevanusercontent.com/p"})",
      ombrevan_test::TestSigningKey::Get().KeySetJson(),
      header_json + std::string(1, '\0') + claims_json,
  };
  // The alphabet has a zero byte in the middle, so its view is made with an explicit length below;
  // a C-string conversion would stop there and lose the characters after it.
  const char kAlphabet[] = "{}[]\":,.0-9e\\u\0 /hsx";
  // The fixed seed makes the edits the same on each run, so a failing input can be produced again.
  std::mt19937 random(29);
  for (const std::string& seed : seeds) {
    // The unedited seed goes first, so a failure here points at the parsers or the seed and not at
    // an edit. ASSERT ends the test at the first broken promise and prints the input.
    ASSERT_TRUE(OmbrevanParsersKeepPromises(seed)) << seed;
    for (const std::string& input : welm::test::AlphabetEditsOf(
             seed, std::string_view(kAlphabet, sizeof kAlphabet - 1), 150,
             random)) {
      ASSERT_TRUE(OmbrevanParsersKeepPromises(input)) << input;
    }
  }
}

}  // namespace
