/*
 * Drives a real account client against a fake URL loader factory, in-memory preferences and a mock
 * clock, and checks what it requests, stores, logs and reports. A test starts an attempt, reads
 * state and nonce out of the opened authorization URL, feeds a redirect back and then answers the
 * token, key-set and user-info requests in that order, since each is sent only once the one before
 * has been answered. Preferences and factory outlive a single client, so building a second client
 * in the same test stands for a restart. Tasks run only when a test or helper pumps them.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/test/bind.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"
#include "components/os_crypt/async/common/encryptor.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"

namespace {

using ombrevan_test::TestSigningKey;

const GURL kIssuer("https://auth.example.test/");
// These URLs have to equal the endpoints that DiscoveryJson gives for kIssuer: Respond,
// Revocations and RequestsTo compare whole URLs, so a differing one would look like a request that
// was never sent.
constexpr char kDiscoveryUrl[] =
    "https://auth.example.test/.well-known/openid-configuration";
constexpr char kTokenUrl[] = "https://auth.example.test/token";
constexpr char kJwksUrl[] = "https://auth.example.test/jwks";
constexpr char kUserInfoUrl[] = "https://auth.example.test/userinfo";
constexpr char kRevokeUrl[] = "https://auth.example.test/revoke";
constexpr char kEmail[] = "ada@example.test";

// A 32-byte key made of one repeated value. Equal fills give equal keys, so what one encryptor
// writes another can read; different fills stand for a changed key.
std::vector<uint8_t> Key(uint8_t fill) {
  return std::vector<uint8_t>(32, fill);
}

// The default fill makes each plain call use the same key, which is what lets a second client
// decrypt the tokens the first one stored.
std::unique_ptr<OmbrevanTokenEncryptor> MakeEncryptor(uint8_t fill = 1) {
  return std::make_unique<OmbrevanTokenEncryptor>(
      base::MakeRefCounted<os_crypt_async::Encryptor>(Key(fill)));
}

// Has no underlying encryptor to work with; TokensWaitForTheEncryptor uses it to make saving the
// tokens fail.
class FailingEncryptor : public OmbrevanTokenEncryptor {
 public:
  FailingEncryptor() : OmbrevanTokenEncryptor(nullptr) {}
};

std::string Json(const base::Value::Dict& dict) {
  std::string json;
  base::JSONWriter::Write(dict, &json);
  return json;
}

// Owns the fake surroundings and one client at a time, and records the pages it opens and the
// states it reports.
class OmbrevanAuthTest : public testing::Test {
 protected:
  // The two values a test needs from an authorization URL: state picks the attempt when the
  // redirect comes back, and nonce must be repeated in the ID token.
  struct Attempt {
    std::string state;
    std::string nonce;
  };

  OmbrevanAuthTest() {
    // Verbose level 1 is on for the length of each test and set back in the destructor, because
    // the level is global to the process and would carry over into other tests.
    logging::SetVlogLevel(1);
    // Has to come before any client is built, as the constructor reads the stored account at once.
    RegisterOmbrevanProfilePrefs(prefs_.registry());
    config_ = OmbrevanConfig::WithIssuer(false, kIssuer);
    config_.client_id = ombrevan_test::kTestClientId;
  }
  ~OmbrevanAuthTest() override { logging::SetVlogLevel(0); }

  // Builds a client over the current preferences, replacing the one before it. It has no encryptor
  // yet, so a test can look at the state between reading the account and reading the tokens.
  void CreateAuth() {
    auth_ = std::make_unique<OmbrevanAuth>(
        config_, &prefs_, factory_.GetSafeWeakWrapper(),
        base::BindRepeating(&OmbrevanAuthTest::OnOpenUrl,
                            base::Unretained(this)));
    // Registered only after construction, so states_ holds later notifications and nothing from
    // the constructor itself.
    subscription_ = auth_->RegisterChangedCallback(base::BindRepeating(
        &OmbrevanAuthTest::OnChanged, base::Unretained(this)));
  }
  // Gives a client ready to store tokens. The name holds only while the preferences carry no
  // account; with one stored, the client starts in that account's state.
  void CreateSignedOutAuth() {
    CreateAuth();
    auth_->SetEncryptor(MakeEncryptor());
  }

  void OnOpenUrl(const GURL& url) { opened_.push_back(url); }
  // The notification carries no value, so the state is read at the moment of the call. This is how
  // states_ comes to hold the sequence of states.
  void OnChanged() { states_.push_back(auth_->state()); }

  // A canned reply stays in the factory and answers discovery for later clients too. Tests that
  // want to hold back or spoil the reply leave this out and use Respond.
  void AddDiscovery() {
    factory_.AddResponse(kDiscoveryUrl,
                         ombrevan_test::DiscoveryJson(kIssuer, kIssuer));
  }

  // Starts an attempt and returns the values from the page it opened. Discovery must be held
  // already or have a canned reply, because the page opens only after it.
  Attempt StartSignIn(bool silent = false,
                      const std::string& expected_email = "") {
    const size_t opened = opened_.size();
    auth_->StartSignIn(silent, expected_email);
    env_.RunUntilIdle();
    EXPECT_EQ(opened_.size(), opened + 1);
    // EXPECT does not stop the test, so without this return back() could read an empty vector or
    // the page of an earlier attempt.
    if (opened_.size() == opened) {
      return {};
    }
    return {*GetQueryValue(opened_.back(), "state"),
            *GetQueryValue(opened_.back(), "nonce")};
  }

  static GURL Redirect(const std::string& query) {
    return GURL(std::string(kOmbrevanRedirectUri) + "?" + query);
  }

  // Builds a token reply with a freshly signed ID token. The claims take the mock time at the
  // call, so build the reply after moving the clock, not before.
  std::string TokenReply(const std::string& nonce,
                         const std::string& refresh,
                         const std::string& sub = "user-1",
                         const std::string& access = "access-1",
                         double expires_in = 3600) {
    base::Value::Dict reply;
    reply.Set("access_token", access);
    reply.Set("refresh_token", refresh);
    // A double rather than an integer, so that a test can send lifetimes such as 1e300.
    reply.Set("expires_in", expires_in);
    reply.Set("id_token", TestSigningKey::Get().Sign(
                              TestSigningKey::Header(),
                              TestSigningKey::Claims(kIssuer, nonce, sub,
                                                     base::Time::Now())));
    return Json(reply);
  }

  // The default subject equals the one in TokenReply. A different subject makes the exchange fail,
  // as the "other subject" case below shows.
  static std::string UserInfo(const std::string& sub = "user-1",
                              const std::string& email = kEmail) {
    base::Value::Dict info;
    info.Set("sub", sub);
    info.Set("name", "Ada");
    info.Set("email", email);
    info.Set("picture", "https://cdn.ombrevan.com/ada.png");
    return Json(info);
  }

  bool Respond(const char* url,
               const std::string& body,
               net::HttpStatusCode status = net::HTTP_OK) {
    // Answers the first matching request still waiting and returns false when there is none, which
    // also lets a test prove that a request was cancelled.
    const bool answered =
        factory_.SimulateResponseForPendingRequest(url, body, status);
    // Lets the client handle the reply, so the next request of the chain is already waiting when
    // the caller answers it.
    env_.RunUntilIdle();
    return answered;
  }

  // A whole sign-in; the token reply carries `refresh`.
  void SignIn(const std::string& refresh = "refresh-1",
              const std::string& access = "access-1") {
    // A failed ASSERT in here ends only this helper and not the calling test, which then goes on
    // without a finished sign-in.
    Attempt attempt = StartSignIn();
    ASSERT_TRUE(auth_->HandleRedirect(
        Redirect("code=the-code&state=" + attempt.state)));
    env_.RunUntilIdle();
    ASSERT_TRUE(Respond(kTokenUrl,
                        TokenReply(attempt.nonce, refresh, "user-1", access)));
    ASSERT_TRUE(Respond(kJwksUrl, TestSigningKey::Get().KeySetJson()));
    ASSERT_TRUE(Respond(kUserInfoUrl, UserInfo()));
    ASSERT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  }

  // Bodies of the revocation requests sent so far.
  std::vector<std::string> Revocations() {
    // No test answers a revocation, so these requests stay in the pending list and add up. A test
    // that counts twice clears the list in between.
    std::vector<std::string> bodies;
    for (const auto& pending : *factory_.pending_requests()) {
      if (pending.request.url.spec() == kRevokeUrl) {
        bodies.push_back(pending.request.request_body->bytes());
      }
    }
    return bodies;
  }

  int RequestsTo(const std::string& url) {
    // Counts requests still waiting for a reply, not those ever sent: one that has been answered
    // drops out. A result of 0 after a reply therefore means that nothing new was asked.
    int count = 0;
    for (const auto& pending : *factory_.pending_requests()) {
      count += pending.request.url.spec() == url;
    }
    return count;
  }

  // The answer, or "not answered" while the request waits (it may be
  // answered later, into `answers_`).
  std::optional<std::string> GetToken() {
    // The callback keeps a pointer to this element and may run long after this method has returned
    // its copy. That is why the answer lives in the fixture and not in a local.
    std::optional<std::string>& answer = answers_.emplace_back("not answered");
    auth_->RequestAccessToken(base::BindOnce(
        [](std::optional<std::string>* out, std::optional<std::string> token) {
          *out = std::move(token);
        },
        &answer));
    env_.RunUntilIdle();
    return answer;
  }

  // Declared first, so it is built before and destroyed after the members that post tasks or read
  // the clock. Mock time makes FastForwardBy move base::Time::Now() without real waiting.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedLogCapture log_;
  network::TestURLLoaderFactory factory_;
  // Stands before auth_ because the client keeps a raw pointer to it and must be destroyed first.
  TestingPrefServiceSimple prefs_;
  OmbrevanConfig config_;
  std::unique_ptr<OmbrevanAuth> auth_;
  base::CallbackListSubscription subscription_;
  std::vector<GURL> opened_;
  std::vector<OmbrevanAccountState> states_;
  // A list, because its elements keep their address when more are added. In a vector, growth would
  // move them and leave the pointers bound in GetToken dangling.
  std::list<std::optional<std::string>> answers_;
};

// Both sign-ins wait for the same discovery reply, and that one reply opens both pages in the
// order of the calls. The silent one asks with prompt=none. Opening a page is not yet signing in:
// the state stays signed out and listeners hear nothing until a code arrives.
TEST_F(OmbrevanAuthTest, ParallelSignInsShareOneDiscoveryRequest) {
  CreateSignedOutAuth();
  auth_->StartSignIn(false, "");
  auth_->StartSignIn(true, "x@example.test");
  env_.RunUntilIdle();
  EXPECT_EQ(RequestsTo(kDiscoveryUrl), 1);
  EXPECT_TRUE(opened_.empty());
  ASSERT_TRUE(
      Respond(kDiscoveryUrl, ombrevan_test::DiscoveryJson(kIssuer, kIssuer)));
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_FALSE(GetQueryValue(opened_[0], "prompt"));
  EXPECT_EQ(GetQueryValue(opened_[1], "prompt"), "none");
  EXPECT_NE(GetQueryValue(opened_[0], "state"),
            GetQueryValue(opened_[1], "state"));
  EXPECT_EQ(auth_->pending_attempt_count(), 2u);
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedOut);
  EXPECT_TRUE(states_.empty());
}

// A failed discovery opens no page and is not remembered, so the next sign-in asks again and
// succeeds.
TEST_F(OmbrevanAuthTest, DiscoveryFailuresAreRetriedLater) {
  const std::string valid = ombrevan_test::DiscoveryJson(kIssuer, kIssuer);
  struct Case {
    const char* name;
    std::string body;
    net::HttpStatusCode status;
  } cases[] = {
      {"status 404", valid, net::HTTP_NOT_FOUND},
      {"over the cap", std::string(65537, ' '), net::HTTP_OK},
      {"refused document",
       ombrevan_test::DiscoveryJson(GURL("https://evil.example.test/"),
                                    kIssuer),
       net::HTTP_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh client for each row, since the previous one ends its round holding a valid discovery
    // and would send no request.
    CreateSignedOutAuth();
    log_.Clear();
    opened_.clear();
    auth_->StartSignIn(false, "");
    env_.RunUntilIdle();
    ASSERT_TRUE(Respond(kDiscoveryUrl, c.body, c.status));
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(log_.Count("welm_ombrevan: discovery failed"), 1u);
    EXPECT_FALSE(auth_->discovery());
    auth_->StartSignIn(false, "");
    env_.RunUntilIdle();
    EXPECT_EQ(RequestsTo(kDiscoveryUrl), 1);
    ASSERT_TRUE(Respond(kDiscoveryUrl, valid));
    EXPECT_EQ(opened_.size(), 1u);
  }
}

TEST_F(OmbrevanAuthTest, FetchHeadersAndErrorBodies) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn();
  std::vector<network::ResourceRequest> seen;
  // Installed after the sign-in, so seen[0] and seen[1] are the two fetches below and not requests
  // of the sign-in.
  factory_.SetInterceptor(base::BindRepeating(
      [](std::vector<network::ResourceRequest>* seen,
         const network::ResourceRequest& request) { seen->push_back(request); },
      &seen));
  std::optional<std::string> body;
  int status = -1;
  auto record = [&](std::optional<std::string> b, int s) {
    body = std::move(b);
    status = s;
  };
  // No body makes this a GET. No bearer token is passed either, so the Authorization header can
  // only come from the held tokens.
  auth_->Fetch(GURL(kUserInfoUrl), std::nullopt, 100,
               base::BindLambdaForTesting(record));
  auth_->Fetch(GURL(kTokenUrl), "a=b", 100, base::BindLambdaForTesting(record));
  env_.RunUntilIdle();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].headers.GetHeader("Authorization"), "Bearer access-1");
  EXPECT_EQ(seen[0].headers.GetHeader("Accept"), "application/json");
  EXPECT_EQ(seen[0].credentials_mode, network::mojom::CredentialsMode::kOmit);
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_FALSE(seen[1].headers.GetHeader("Authorization"));
  EXPECT_EQ(seen[1].headers.GetHeader("Content-Type"),
            "application/x-www-form-urlencoded");

  // An error status must still hand over its body, because OAuth puts the error code there and the
  // refresh tells invalid_grant from other errors by it. These 25 bytes fit the cap of 100.
  ASSERT_TRUE(Respond(kTokenUrl, R"({"error":"invalid_grant"})",
                      net::HTTP_BAD_REQUEST));
  EXPECT_EQ(body, R"({"error":"invalid_grant"})");
  EXPECT_EQ(status, 400);

  // Without a held token record the user-info request carries nothing.
  auth_->SignOut(false);
  // Drops whatever SignOut sent itself, so that the one request counted next is the user-info
  // request.
  seen.clear();
  auth_->Fetch(GURL(kUserInfoUrl), std::nullopt, 100, base::DoNothing());
  env_.RunUntilIdle();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].headers.GetHeader("Authorization"));

  // A token that cannot travel in a header fails its request.
  status = -1;
  auth_->Fetch(GURL(kUserInfoUrl), std::nullopt, 100,
               base::BindLambdaForTesting(record), std::string("bad\r\ntoken"));
  env_.RunUntilIdle();
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(body);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(OmbrevanAuthTest, FirstSignInStoresEncryptedAccount) {
  AddDiscovery();
  CreateSignedOutAuth();
  std::vector<network::ResourceRequest> seen;
  factory_.SetInterceptor(base::BindRepeating(
      [](std::vector<network::ResourceRequest>* seen,
         const network::ResourceRequest& request) { seen->push_back(request); },
      &seen));
  SignIn("refresh-1", "access-1");
  EXPECT_EQ(states_, (std::vector<OmbrevanAccountState>{
                         OmbrevanAccountState::kSigningIn,
                         OmbrevanAccountState::kSignedIn}));
  // The user-info request of a first sign-in carries the new access token.
  ASSERT_EQ(seen.back().url.spec(), kUserInfoUrl);
  EXPECT_EQ(seen.back().headers.GetHeader("Authorization"), "Bearer access-1");
  // The last three requests of a sign-in are token, key set and user info, so index size - 3 is
  // the token request. Equal first and last positions rule out a verifier sent twice.
  EXPECT_EQ(
      seen[seen.size() - 3].request_body->bytes().find("code_verifier="),
      seen[seen.size() - 3].request_body->bytes().rfind("code_verifier="));

  ASSERT_TRUE(auth_->account());
  EXPECT_EQ(auth_->account()->email, kEmail);
  const base::Value::Dict& stored = prefs_.GetDict(kOmbrevanAccountPref);
  EXPECT_EQ(*stored.FindString("sub"), "user-1");
  EXPECT_EQ(*stored.FindString("picture"), "https://cdn.ombrevan.com/ada.png");
  // The flag is left out for a signed-in account, not stored as false.
  EXPECT_FALSE(stored.Find("needs_sign_in_again"));
  const std::string tokens = prefs_.GetString(kOmbrevanTokensPref);
  EXPECT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.find("refresh-1"), std::string::npos);
  EXPECT_EQ(GetToken(), "access-1");
  // The refresh token must not turn up in any log line, verbose ones included.
  for (const std::string& message : log_.Messages()) {
    EXPECT_EQ(message.find("refresh-1"), std::string::npos);
  }

  // A new account client over the same preferences and key reads it back.
  states_.clear();
  // The state is known from the stored account alone, before the tokens can be decrypted. Reading
  // both back is not a change, so listeners hear nothing.
  CreateAuth();
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  auth_->SetEncryptor(MakeEncryptor());
  EXPECT_EQ(GetToken(), "access-1");
  EXPECT_TRUE(states_.empty());
}

// HandleRedirect returns true when the URL belongs to a known attempt, whatever the outcome, and
// uses that attempt up. Delivering the same URL again therefore returns false.
TEST_F(OmbrevanAuthTest, RedirectHandling) {
  AddDiscovery();
  CreateSignedOutAuth();
  // Not for us, or naming no attempt.
  EXPECT_FALSE(auth_->HandleRedirect(GURL("https://example.test/?state=x")));
  EXPECT_FALSE(auth_->HandleRedirect(Redirect("code=c")));
  EXPECT_FALSE(auth_->HandleRedirect(Redirect("code=c&state=unknown")));

  // A silent attempt that needs the interactive page starts a new attempt.
  Attempt silent = StartSignIn(true, kEmail);
  EXPECT_TRUE(auth_->HandleRedirect(
      Redirect("error=login_required&state=" + silent.state)));
  env_.RunUntilIdle();
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_FALSE(GetQueryValue(opened_.back(), "prompt"));
  EXPECT_NE(GetQueryValue(opened_.back(), "state"), silent.state);
  EXPECT_FALSE(auth_->HandleRedirect(
      Redirect("error=login_required&state=" + silent.state)));
  EXPECT_FALSE(log_.Contains("welm_ombrevan:"));

  struct Case {
    const char* query;
    bool logged;
  } cases[] = {
      {"error=login_required", true},
      {"error=access_denied", false},
      {"error=server_error&code=abc", true},
      {"error=", true},
      {"code=", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    log_.Clear();
    Attempt attempt = StartSignIn();
    const GURL url = Redirect(std::string(c.query) + "&state=" + attempt.state);
    EXPECT_TRUE(auth_->HandleRedirect(url));
    env_.RunUntilIdle();
    EXPECT_EQ(log_.Contains("welm_ombrevan: authorization error"), c.logged);
    EXPECT_EQ(RequestsTo(kTokenUrl), 0);
    EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedOut);
    EXPECT_FALSE(auth_->HandleRedirect(url));
  }
  EXPECT_TRUE(states_.empty());
}

// The limit is inclusive: an attempt aged 600 seconds still works and one aged 601 does not.
TEST_F(OmbrevanAuthTest, AttemptsExpireAfterTenMinutes) {
  AddDiscovery();
  CreateSignedOutAuth();
  Attempt old_attempt = StartSignIn();
  Attempt on_time = StartSignIn();
  env_.FastForwardBy(base::Seconds(600));
  // Exactly 600 seconds old survives the pruning of a new sign-in.
  StartSignIn();
  EXPECT_EQ(auth_->pending_attempt_count(), 3u);
  // The empty code uses the attempt up without starting an exchange, leaving two of the three.
  EXPECT_TRUE(auth_->HandleRedirect(Redirect("code=&state=" + on_time.state)));
  env_.FastForwardBy(base::Seconds(1));
  // At 601 seconds the old attempt is refused and also removed. That leaves only the third one,
  // now one second old, and the next sign-in makes it two.
  EXPECT_FALSE(
      auth_->HandleRedirect(Redirect("code=c&state=" + old_attempt.state)));
  EXPECT_EQ(auth_->pending_attempt_count(), 1u);
  EXPECT_EQ(RequestsTo(kTokenUrl), 0);
  StartSignIn();
  EXPECT_EQ(auth_->pending_attempt_count(), 2u);
  auth_->DropPendingAttempts();
  EXPECT_EQ(auth_->pending_attempt_count(), 0u);
}

// Breaks the exchange at each stage in turn. The client must always log one line for that stage,
// return to the state before the exchange and store nothing.
TEST_F(OmbrevanAuthTest, FailedExchangesLeaveStateAndRevoke) {
  struct Case {
    const char* name;
    const char* log;
    const char* expected_email;
    // Replies to the token, key-set and user-info requests; empty stops.
    std::string token_reply;
    net::HttpStatusCode token_status;
    std::string key_set;
    std::string user_info;
    bool revoked;
  };
  const std::string keys = TestSigningKey::Get().KeySetJson();
  // Marks rows that need a valid token reply. It can't be written into the table, as the nonce
  // exists only after the attempt has started.
  const std::string placeholder = "NONCE";
  // The revoked column follows the stage: a refused token reply revokes nothing, while a failure
  // after an accepted one revokes the new refresh token. In the last row the addresses differ only
  // in the case of the first letter, which is enough to count as another account.
  Case cases[] = {
      {"token error", "code exchange failed", "",
       R"({"error":"invalid_grant"})", net::HTTP_BAD_REQUEST, "", "", false},
      {"no refresh token", "code exchange failed", "",
       R"({"access_token":"a","id_token":"x"})", net::HTTP_OK, "", "", false},
      {"no id token", "code exchange failed", "",
       R"({"access_token":"a","refresh_token":"r"})", net::HTTP_OK, "", "",
       false},
      {"encryption key only", "ID token refused", "", placeholder, net::HTTP_OK,
       TestSigningKey::Get().KeySetJson(ombrevan_test::kTestKid, "enc"), "",
       true},
      {"other subject", "userinfo failed", "", placeholder, net::HTTP_OK, keys,
       UserInfo("user-2"), true},
      {"account changed", "account changed during sign-in", "Ada@example.test",
       placeholder, net::HTTP_OK, keys, UserInfo(), true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddDiscovery();
    CreateSignedOutAuth();
    states_.clear();
    log_.Clear();
    Attempt attempt = StartSignIn(false, c.expected_email);
    ASSERT_TRUE(
        auth_->HandleRedirect(Redirect("code=c&state=" + attempt.state)));
    env_.RunUntilIdle();
    const std::string reply = c.token_reply == placeholder
                                  ? TokenReply(attempt.nonce, "new-refresh")
                                  : c.token_reply;
    ASSERT_TRUE(Respond(kTokenUrl, reply, c.token_status));
    if (!c.key_set.empty()) {
      ASSERT_TRUE(Respond(kJwksUrl, c.key_set));
    }
    if (!c.user_info.empty()) {
      ASSERT_TRUE(Respond(kUserInfoUrl, c.user_info));
    }
    EXPECT_EQ(log_.Count(std::string("welm_ombrevan: ") + c.log), 1u);
    EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedOut);
    // kSigningIn starts with the code; the second entry is the earlier state being put back, which
    // listeners are told about as well.
    EXPECT_EQ(states_, (std::vector<OmbrevanAccountState>{
                           OmbrevanAccountState::kSigningIn,
                           OmbrevanAccountState::kSignedOut}));
    EXPECT_FALSE(auth_->account());
    EXPECT_TRUE(prefs_.GetString(kOmbrevanTokensPref).empty());
    std::vector<std::string> revoked = Revocations();
    ASSERT_EQ(revoked.size(), c.revoked ? 1u : 0u);
    if (c.revoked) {
      // Position 0 and the closing ampersand pin down the whole value, so a longer token that
      // merely begins the same would not match.
      EXPECT_EQ(revoked[0].find("token=new-refresh&"), 0u);
    }
    // The factory is shared between rows, and a revocation left waiting would be counted again in
    // the next one.
    factory_.pending_requests()->clear();
  }
}

TEST_F(OmbrevanAuthTest, SignOutDuringKeySetFetchStopsTheChain) {
  AddDiscovery();
  CreateSignedOutAuth();
  Attempt attempt = StartSignIn();
  ASSERT_TRUE(auth_->HandleRedirect(Redirect("code=c&state=" + attempt.state)));
  env_.RunUntilIdle();
  ASSERT_TRUE(Respond(kTokenUrl, TokenReply(attempt.nonce, "refresh-x")));
  auth_->SignOut(false);
  // False means that the request is no longer waiting: signing out cancelled it along with the
  // rest of the chain. Ending it this way is not logged as a failure, and no revocation goes out,
  // as no tokens were held yet.
  EXPECT_FALSE(Respond(kJwksUrl, TestSigningKey::Get().KeySetJson()));
  EXPECT_FALSE(log_.Contains("welm_ombrevan:"));
  EXPECT_TRUE(Revocations().empty());
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedOut);
}

// A second sign-in replaces the held tokens. The refresh token that drops out is revoked, the new
// one is not, and the account never passes through signed out.
TEST_F(OmbrevanAuthTest, SigningInAgainRevokesReplacedRefreshToken) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn("refresh-1");
  states_.clear();
  SignIn("refresh-2", "access-2");
  EXPECT_EQ(states_, (std::vector<OmbrevanAccountState>{
                         OmbrevanAccountState::kSigningIn,
                         OmbrevanAccountState::kSignedIn}));
  std::vector<std::string> revoked = Revocations();
  ASSERT_EQ(revoked.size(), 1u);
  EXPECT_EQ(revoked[0].find("token=refresh-1&"), 0u);
  EXPECT_EQ(GetToken(), "access-2");
}

// Both exchanges began while signed out. When the second fails after the first has committed,
// going back to the state before the exchange would throw away a good sign-in.
TEST_F(OmbrevanAuthTest, LaterFailureAfterParallelCommitKeepsSignedIn) {
  AddDiscovery();
  CreateSignedOutAuth();
  Attempt first = StartSignIn();
  Attempt second = StartSignIn();
  ASSERT_TRUE(auth_->HandleRedirect(Redirect("code=1&state=" + first.state)));
  ASSERT_TRUE(auth_->HandleRedirect(Redirect("code=2&state=" + second.state)));
  env_.RunUntilIdle();
  // Two token requests are waiting and the first is answered first, so this reply has to carry the
  // nonce of the first attempt.
  ASSERT_TRUE(Respond(kTokenUrl, TokenReply(first.nonce, "refresh-1")));
  ASSERT_TRUE(Respond(kJwksUrl, TestSigningKey::Get().KeySetJson()));
  ASSERT_TRUE(Respond(kUserInfoUrl, UserInfo()));
  ASSERT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  ASSERT_TRUE(Respond(kTokenUrl, R"({"error":"invalid_grant"})"));
  EXPECT_TRUE(log_.Contains("welm_ombrevan: code exchange failed"));
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  EXPECT_TRUE(auth_->account());
}

TEST_F(OmbrevanAuthTest, StoredAccountOnConstruction) {
  base::Value::Dict account;
  account.Set("sub", "user-1");
  account.Set("email", kEmail);
  // An account without tokens is forgotten.
  prefs_.SetDict(kOmbrevanAccountPref, account.Clone());
  CreateAuth();
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedOut);
  EXPECT_TRUE(prefs_.GetDict(kOmbrevanAccountPref).empty());

  // One that needs signing in again keeps its account and reads no tokens.
  account.Set("needs_sign_in_again", true);
  prefs_.SetDict(kOmbrevanAccountPref, account.Clone());
  // Text that cannot be decrypted. If the client tried to read it, the "stored tokens unreadable"
  // line would show up in the log.
  prefs_.SetString(kOmbrevanTokensPref, "garbage");
  CreateAuth();
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kNeedsSignInAgain);
  EXPECT_EQ(auth_->account()->email, kEmail);
  auth_->SetEncryptor(MakeEncryptor());
  EXPECT_FALSE(log_.Contains("welm_ombrevan:"));
  EXPECT_EQ(GetToken(), std::nullopt);
  EXPECT_TRUE(states_.empty());
}

TEST_F(OmbrevanAuthTest, UnreadableStoredTokensSignOut) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn();
  // The OS key store now hands out another key.
  CreateAuth();
  // Stored tokens exist, so the account counts as signed in until an encryptor shows that they
  // can't be read. Then account and tokens are both removed.
  ASSERT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  auth_->SetEncryptor(MakeEncryptor(2));
  EXPECT_TRUE(log_.Contains("welm_ombrevan: stored tokens unreadable"));
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedOut);
  EXPECT_TRUE(prefs_.GetDict(kOmbrevanAccountPref).empty());
  EXPECT_TRUE(prefs_.GetString(kOmbrevanTokensPref).empty());
}

TEST_F(OmbrevanAuthTest, TokensWaitForTheEncryptor) {
  AddDiscovery();
  CreateAuth();
  // Signing in works without an encryptor: the tokens are held in memory and the preference stays
  // empty.
  SignIn();
  EXPECT_TRUE(prefs_.GetString(kOmbrevanTokensPref).empty());
  // A failed save keeps the tokens in memory, so the next encryptor can still write them.
  auth_->SetEncryptor(std::make_unique<FailingEncryptor>());
  EXPECT_TRUE(log_.Contains("welm_ombrevan: could not encrypt tokens"));
  EXPECT_TRUE(prefs_.GetString(kOmbrevanTokensPref).empty());
  auth_->SetEncryptor(MakeEncryptor());
  EXPECT_FALSE(prefs_.GetString(kOmbrevanTokensPref).empty());
}

TEST_F(OmbrevanAuthTest, AccessTokenRefresh) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn("refresh-1", "access-1");
  // The token lives 3600 seconds: at 61 seconds left it is handed out.
  env_.FastForwardBy(base::Seconds(3600 - 61));
  EXPECT_EQ(GetToken(), "access-1");
  env_.FastForwardBy(base::Seconds(1));
  std::optional<std::string> answer = "not answered";
  auth_->RequestAccessToken(base::BindLambdaForTesting(
      [&](std::optional<std::string> token) { answer = token; }));
  // The second request joins the refresh already started by the first, so only one token request
  // is out.
  EXPECT_EQ(GetToken(), "not answered");
  EXPECT_EQ(RequestsTo(kTokenUrl), 1);
  EXPECT_EQ(factory_.pending_requests()->back().request.request_body->bytes(),
            MakeRefreshBody(config_, "refresh-1"));
  // Without "refresh_token" the old one stays; no "expires_in" gives 300 s.
  ASSERT_TRUE(Respond(kTokenUrl, R"({"access_token":"access-2"})"));
  EXPECT_EQ(answer, "access-2");
  // The default of 300 seconds follows the same rule: after 239 seconds 61 are left, after 240 the
  // next request refreshes, again with refresh-1.
  env_.FastForwardBy(base::Seconds(239));
  EXPECT_EQ(GetToken(), "access-2");
  env_.FastForwardBy(base::Seconds(1));
  GetToken();
  EXPECT_EQ(factory_.pending_requests()->back().request.request_body->bytes(),
            MakeRefreshBody(config_, "refresh-1"));
  ASSERT_TRUE(Respond(
      kTokenUrl,
      R"({"access_token":"access-3","refresh_token":"refresh-3","expires_in":900})"));
  // The stored record follows.
  CreateAuth();
  auth_->SetEncryptor(MakeEncryptor());
  EXPECT_EQ(GetToken(), "access-3");
  env_.FastForwardBy(base::Seconds(900));
  // The answer doesn't matter here; the call only triggers a refresh, whose body shows that the
  // replaced refresh token was stored and read back.
  GetToken();
  EXPECT_EQ(factory_.pending_requests()->back().request.request_body->bytes(),
            MakeRefreshBody(config_, "refresh-3"));
}

TEST_F(OmbrevanAuthTest, UnboundedLifetimeIsStoredAsFarFuture) {
  AddDiscovery();
  CreateSignedOutAuth();
  Attempt attempt = StartSignIn();
  ASSERT_TRUE(auth_->HandleRedirect(Redirect("code=c&state=" + attempt.state)));
  env_.RunUntilIdle();
  // So long a lifetime saturates the expiry.
  ASSERT_TRUE(Respond(kTokenUrl, TokenReply(attempt.nonce, "refresh-1",
                                            "user-1", "access-1", 1e300)));
  ASSERT_TRUE(Respond(kJwksUrl, TestSigningKey::Get().KeySetJson()));
  ASSERT_TRUE(Respond(kUserInfoUrl, UserInfo()));
  ASSERT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);

  // Undoes the storage format by hand: Base64 around the encrypted text, which holds JSON. A new
  // encryptor with the same key can decrypt it.
  std::string encrypted;
  ASSERT_TRUE(
      base::Base64Decode(prefs_.GetString(kOmbrevanTokensPref), &encrypted));
  std::optional<std::string> json = MakeEncryptor()->DecryptString(encrypted);
  ASSERT_TRUE(json);
  std::optional<base::Value::Dict> stored = base::JSONReader::ReadDict(*json);
  ASSERT_TRUE(stored);
  EXPECT_GT(
      stored->FindDouble("expiry").value_or(0),
      (base::Time::Now() + base::Days(365 * 1000)).InSecondsFSinceUnixEpoch());

  // Read back, the token is handed out without a refresh, centuries on.
  CreateAuth();
  auth_->SetEncryptor(MakeEncryptor());
  // 300 years is well inside the 1000 checked above, so the token must still count as fresh.
  env_.FastForwardBy(base::Days(365 * 300));
  EXPECT_EQ(GetToken(), "access-1");
  EXPECT_EQ(RequestsTo(kTokenUrl), 0);
}

TEST_F(OmbrevanAuthTest, RefreshFailures) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn();
  env_.FastForwardBy(base::Seconds(3600));
  // A failure answers no token and keeps everything; the next request retries.
  std::optional<std::string> answer = "x";
  auth_->RequestAccessToken(base::BindLambdaForTesting(
      [&](std::optional<std::string> token) { answer = token; }));
  env_.RunUntilIdle();
  // An error body fails the refresh even with status 200. Only invalid_grant, used next, gives up
  // the tokens.
  ASSERT_TRUE(Respond(kTokenUrl, R"({"error":"temporarily_unavailable"})"));
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_TRUE(log_.Contains("welm_ombrevan: refresh failed"));
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);

  // A refused refresh token keeps the account for signing in again.
  states_.clear();
  answer = "x";
  auth_->RequestAccessToken(base::BindLambdaForTesting(
      [&](std::optional<std::string> token) { answer = token; }));
  env_.RunUntilIdle();
  ASSERT_TRUE(Respond(kTokenUrl, R"({"error":"invalid_grant"})",
                      net::HTTP_BAD_REQUEST));
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_TRUE(log_.Contains("welm_ombrevan: refresh token no longer valid"));
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kNeedsSignInAgain);
  EXPECT_EQ(states_.back(), OmbrevanAccountState::kNeedsSignInAgain);
  EXPECT_EQ(
      prefs_.GetDict(kOmbrevanAccountPref).FindBool("needs_sign_in_again"),
      true);
  EXPECT_TRUE(prefs_.GetString(kOmbrevanTokensPref).empty());
  EXPECT_EQ(GetToken(), std::nullopt);
  // The flag in the stored account carries the state over to a new client, although no tokens are
  // left.
  CreateAuth();
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kNeedsSignInAgain);
}

TEST_F(OmbrevanAuthTest, StaleRefreshRepliesAreIgnored) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn("refresh-1", "access-1");
  env_.FastForwardBy(base::Seconds(3600));
  Attempt attempt = StartSignIn();
  std::optional<std::string> answer = "x";
  auth_->RequestAccessToken(base::BindLambdaForTesting(
      [&](std::optional<std::string> token) { answer = token; }));
  env_.RunUntilIdle();
  ASSERT_EQ(RequestsTo(kTokenUrl), 1);
  // A new sign-in commits while the refresh is still out.
  factory_.AddResponse(
      kTokenUrl, TokenReply(attempt.nonce, "refresh-2", "user-1", "access-2"));
  ASSERT_TRUE(auth_->HandleRedirect(Redirect("code=c&state=" + attempt.state)));
  env_.RunUntilIdle();
  ASSERT_TRUE(Respond(kJwksUrl, TestSigningKey::Get().KeySetJson()));
  ASSERT_TRUE(Respond(kUserInfoUrl, UserInfo()));
  // The request made before the new sign-in is answered with the newly committed token, not with
  // what the refresh brings.
  EXPECT_EQ(answer, "access-2");
  ASSERT_TRUE(
      Respond(kTokenUrl,
              R"({"access_token":"stale","refresh_token":"stale-refresh"})"));
  // The late reply must change neither the held tokens nor the stored ones, which the new client
  // below reads back.
  EXPECT_EQ(GetToken(), "access-2");
  CreateAuth();
  auth_->SetEncryptor(MakeEncryptor());
  EXPECT_EQ(GetToken(), "access-2");
}

TEST_F(OmbrevanAuthTest, ClearTokensCancelsRefresh) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn();
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  env_.FastForwardBy(base::Seconds(3600));
  std::optional<std::string> answer = "x";
  auth_->RequestAccessToken(base::BindLambdaForTesting(
      [&](std::optional<std::string> token) { answer = token; }));
  env_.RunUntilIdle();
  // Keeping the account leads to kNeedsSignInAgain, not to signed out. The waiting request gets
  // its empty answer inside this call, as no tasks run before the check.
  auth_->ClearTokens(true);
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_EQ(RequestsTo(kTokenUrl), 0);
  EXPECT_EQ(auth_->state(), OmbrevanAccountState::kNeedsSignInAgain);
  // Requests while not signed in are answered at once.
  EXPECT_EQ(GetToken(), std::nullopt);
}

TEST_F(OmbrevanAuthTest, SignOut) {
  AddDiscovery();
  CreateSignedOutAuth();
  SignIn("refresh-1");
  states_.clear();
  auth_->SignOut(false);
  env_.RunUntilIdle();
  EXPECT_EQ(
      states_,
      (std::vector<OmbrevanAccountState>{OmbrevanAccountState::kSignedOut}));
  EXPECT_EQ(
      Revocations(),
      (std::vector<std::string>{MakeRevocationBody(config_, "refresh-1")}));
  // The one page is from the sign-in: signing out only locally opens nothing.
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(prefs_.GetDict(kOmbrevanAccountPref).empty());
  EXPECT_TRUE(prefs_.GetString(kOmbrevanTokensPref).empty());

  // Removes the revocation of refresh-1, still waiting, so the count below covers only the second
  // sign-out.
  factory_.pending_requests()->clear();
  SignIn("refresh-2");
  auth_->SignOut(true);
  env_.RunUntilIdle();
  EXPECT_EQ(Revocations().size(), 1u);
  EXPECT_EQ(opened_.back().spec(),
            std::string("https://auth.example.test/logout?client_id=") +
                ombrevan_test::kTestClientId);

  // Already signed out: listeners still hear of it, nothing is revoked, the
  // end-session page still opens.
  factory_.pending_requests()->clear();
  states_.clear();
  const size_t opened = opened_.size();
  auth_->SignOut(true);
  env_.RunUntilIdle();
  // One notification comes although the state was already signed out and does not change.
  EXPECT_EQ(states_.size(), 1u);
  EXPECT_TRUE(Revocations().empty());
  EXPECT_EQ(opened_.size(), opened + 1);
}

}  // namespace
