// The account client against a loopback account service over real HTTP:
// discovery, authorization request, code exchange with PKCE, key set, ID
// token, user info, refresh, revocation and end-session.

#include <memory>
#include <sstream>
#include <string>

#include "base/base64url.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/bind.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/timer/timer.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"
#include "components/os_crypt/async/common/encryptor.h"
#include "components/prefs/testing_pref_service.h"
#include "crypto/sha2.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"
#include "test/test_http_server.h"

namespace {

using ombrevan_test::TestSigningKey;
using welm::test::TestHttpServer;

// Each test talks to a loopback server that serves files from root_, so writing a file sets the
// reply to later requests for that path. Asynchronous steps end through quit_: Wait arms it, and
// the page opener, the change callback or a callback of the test itself runs it.
class OmbrevanEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.CreateUniqueTempDir());
    server_.ServeFilesFrom(root_.GetPath());
    ASSERT_TRUE(server_.Start());
    issuer_ = server_.GetURL("/");
    Write(".well-known/openid-configuration",
          ombrevan_test::DiscoveryJson(issuer_, issuer_));
    Write("jwks", TestSigningKey::Get().KeySetJson());
    Write("revoke", "{}");
    Write("userinfo",
          R"({"sub":"user-1","name":"Ada","email":"ada@example.test"})");

    RegisterOmbrevanProfilePrefs(prefs_.registry());
    MakeAuth(issuer_);
  }

  // A new account client for `issuer` over the same preferences.
  void MakeAuth(const GURL& issuer) {
    // The old subscription and client go before the new client is built, so a late change in the
    // old one cannot run quit_, and two clients never share prefs_ at the same time.
    subscription_ = {};
    auth_.reset();
    // WithIssuer falls back to the production issuer without an error, so `issuer` must pass
    // IsAcceptableIssuerUrl: a plain-http one needs a loopback address and the path "/".
    OmbrevanConfig config = OmbrevanConfig::WithIssuer(false, issuer);
    config.client_id = ombrevan_test::kTestClientId;
    auth_ = std::make_unique<OmbrevanAuth>(
        config, &prefs_,
        base::MakeRefCounted<network::NetworkURLLoaderFactory>(),
        base::BindLambdaForTesting([this](const GURL& url) {
          opened_.push_back(url);
          // A page can also open while nothing waits, as with SignOut(true), and quit_ is null
          // then.
          if (quit_) {
            std::move(quit_).Run();
          }
        }));
    // Every client gets the same key, 32 bytes of value 3, so a client made later can read the
    // tokens an earlier one stored in prefs_. The refresh and revocation steps of the redirect
    // test depend on this.
    auth_->SetEncryptor(std::make_unique<OmbrevanTokenEncryptor>(
        base::MakeRefCounted<os_crypt_async::Encryptor>(
            std::vector<uint8_t>(32, 3))));
    subscription_ =
        auth_->RegisterChangedCallback(base::BindLambdaForTesting([this] {
          // A change to kSigningIn does not end a wait; the page opener ends the first wait of a
          // sign-in, and this callback the second, once the outcome is known.
          if (quit_ && auth_->state() != OmbrevanAccountState::kSigningIn) {
            std::move(quit_).Run();
          }
        }));
  }

  static void WriteUnder(const base::FilePath& root,
                         const std::string& relative,
                         const std::string& contents) {
    const base::FilePath path = root.Append(relative);
    // A failed ASSERT returns from this helper only, and the caller goes on. An existing file is
    // overwritten, which is how a test changes a reply between two requests.
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, contents));
  }

  // A sign-in through `auth_`, whose service at `issuer` serves the token
  // reply from "token" and "moved/token" under each of `roots`. Runs until the
  // sign-in has ended either way.
  void SignIn(const GURL& issuer,
              const std::vector<base::FilePath>& roots,
              int expires_in = 3600) {
    const size_t opened = opened_.size();
    auth_->StartSignIn(false, "");
    Wait();
    ASSERT_EQ(opened_.size(), opened + 1);
    const GURL authorize = opened_.back();
    base::Value::Dict reply;
    reply.Set("access_token", "access-1");
    reply.Set("refresh_token", "refresh-1");
    reply.Set("expires_in", expires_in);
    // The ID token repeats the nonce of this authorization request, so it can be signed only after
    // the page has opened. The reply must be on disk before HandleRedirect lets the exchange
    // begin.
    reply.Set("id_token", TestSigningKey::Get().Sign(
                              TestSigningKey::Header(),
                              TestSigningKey::Claims(
                                  issuer, *GetQueryValue(authorize, "nonce"),
                                  "user-1", base::Time::Now())));
    std::string json;
    base::JSONWriter::Write(reply, &json);
    for (const base::FilePath& root : roots) {
      WriteUnder(root, "token", json);
      WriteUnder(root, "moved/token", json);
    }
    ASSERT_TRUE(auth_->HandleRedirect(
        GURL(std::string(kOmbrevanRedirectUri) +
             "?code=c&state=" + *GetQueryValue(authorize, "state"))));
    Wait();
  }

  void Write(const std::string& relative, const std::string& contents) {
    WriteUnder(root_.GetPath(), relative, contents);
  }

  // Runs until `quit_` is run; a step that never ends fails the test instead
  // of hanging it.
  void Wait() {
    base::RunLoop loop;
    // The closure is set after the step was started, so a step must answer from the loop, not
    // inside the call that starts it; an earlier answer would find quit_ null.
    quit_ = loop.QuitClosure();
    base::OneShotTimer limit;
    limit.Start(FROM_HERE, base::Seconds(30), base::BindLambdaForTesting([&] {
                  ADD_FAILURE() << "step did not finish";
                  loop.Quit();
                }));
    loop.Run();
  }

  // Runs until the server has logged a request to `path`.
  TestHttpServer::Request WaitForRequest(const std::string& path) {
    base::RunLoop loop;
    base::RepeatingTimer poll;
    std::optional<TestHttpServer::Request> found;
    // Polling the server's log every 5 ms serves requests that report no result to the test, such
    // as the revocation. `found` holds a copy, so the request can be returned after the loop over
    // the log ends.
    poll.Start(FROM_HERE, base::Milliseconds(5),
               base::BindLambdaForTesting([&] {
                 for (const auto& request : server_.GetRequests()) {
                   if (request.path == path) {
                     found = request;
                     loop.Quit();
                     return;
                   }
                 }
               }));
    loop.Run();
    return *found;
  }

  std::vector<TestHttpServer::Request> RequestsTo(const std::string& path) {
    std::vector<TestHttpServer::Request> out;
    for (const auto& request : server_.GetRequests()) {
      if (request.path == path) {
        out.push_back(request);
      }
    }
    return out;
  }

  // The order of the members matters, since they are destroyed in reverse: subscription_ goes
  // before auth_, auth_ before prefs_, which it was given a pointer to, and env_ last, after
  // everything that may still use its task runners.
  base::test::TaskEnvironment env_;
  base::ScopedTempDir root_;
  TestHttpServer server_;
  GURL issuer_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<OmbrevanAuth> auth_;
  base::CallbackListSubscription subscription_;
  std::vector<GURL> opened_;
  base::OnceClosure quit_;
};

TEST_F(OmbrevanEndToEndTest, SignInRefreshAndSignOutEverywhere) {
  auth_->StartSignIn(false, "ada@example.test");
  Wait();
  ASSERT_EQ(opened_.size(), 1u);
  const GURL authorize = opened_[0];
  EXPECT_EQ(authorize.path(), "/authorize");
  const std::string nonce = *GetQueryValue(authorize, "nonce");
  const std::string state = *GetQueryValue(authorize, "state");

  base::Value::Dict reply;
  reply.Set("access_token", "access-1");
  reply.Set("refresh_token", "refresh-1");
  reply.Set("expires_in", 30);
  reply.Set("id_token", TestSigningKey::Get().Sign(
                            TestSigningKey::Header(),
                            TestSigningKey::Claims(issuer_, nonce, "user-1",
                                                   base::Time::Now())));
  std::string json;
  base::JSONWriter::Write(reply, &json);
  Write("token", json);

  ASSERT_TRUE(auth_->HandleRedirect(GURL(std::string(kOmbrevanRedirectUri) +
                                         "?code=the%20code&state=" + state)));
  Wait();
  ASSERT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
  EXPECT_EQ(auth_->account()->name, "Ada");

  // The exchange proves the verifier behind the challenge.
  std::vector<TestHttpServer::Request> token_requests = RequestsTo("/token");
  ASSERT_EQ(token_requests.size(), 1u);
  EXPECT_EQ(token_requests[0].method, "POST");
  const std::string body = token_requests[0].body;
  // The verifier is read up to the end of the body, so it must be the last parameter. Its SHA-256
  // digest has 32 bytes, which make 43 base64url characters without padding, the form of an S256
  // challenge.
  const size_t at = body.find("code_verifier=");
  ASSERT_NE(at, std::string::npos);
  std::string challenge;
  base::Base64UrlEncode(
      crypto::SHA256HashString(body.substr(at + strlen("code_verifier="))),
      base::Base64UrlEncodePolicy::OMIT_PADDING, &challenge);
  EXPECT_EQ(GetQueryValue(authorize, "code_challenge"), challenge);
  // The space comes in as %20 in the redirect and must go out as %20, not as a plus sign.
  EXPECT_NE(body.find("code=the%20code&"), std::string::npos);
  // The bearer check below finds its header under the same lower-case key, so a count of zero here
  // means that the header was not sent.
  EXPECT_EQ(token_requests[0].headers.count("authorization"), 0u);
  EXPECT_EQ(token_requests[0].headers.count("cookie"), 0u);
  std::vector<TestHttpServer::Request> info = RequestsTo("/userinfo");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].headers["authorization"], "Bearer access-1");

  // The access token lives 30 seconds, so the next request refreshes it.
  Write("token", R"({"access_token":"access-2","expires_in":3600})");
  std::optional<std::string> token;
  auth_->RequestAccessToken(
      base::BindLambdaForTesting([&](std::optional<std::string> t) {
        token = t;
        std::move(quit_).Run();
      }));
  Wait();
  EXPECT_EQ(token, "access-2");
  token_requests = RequestsTo("/token");
  ASSERT_EQ(token_requests.size(), 2u);
  EXPECT_EQ(token_requests[1].body,
            MakeRefreshBody(auth_->config(), "refresh-1"));

  // The discovery is held, so the end-session page opens at once.
  auth_->SignOut(true);
  EXPECT_EQ(opened_.back().path(), "/logout");
  EXPECT_EQ(GetQueryValue(opened_.back(), "client_id"),
            ombrevan_test::kTestClientId);
  EXPECT_EQ(WaitForRequest("/revoke").body,
            MakeRevocationBody(auth_->config(), "refresh-1"));
  EXPECT_EQ(RequestsTo("/.well-known/openid-configuration").size(), 1u);
}

TEST_F(OmbrevanEndToEndTest, DiscoveryOfAMissingServiceFails) {
  base::DeleteFile(root_.GetPath().Append(".well-known/openid-configuration"));
  // Starts as the opposite of the expected answer, so a callback that never ran could not pass.
  bool available = true;
  auth_->EnsureDiscovery(base::BindLambdaForTesting([&](bool ok) {
    available = ok;
    std::move(quit_).Run();
  }));
  Wait();
  EXPECT_FALSE(available);
}

// The service redirects one of the client's requests. Within its origin the
// redirect is followed; to another origin it fails that step, and nothing is
// sent there, although the other origin would answer as the service does.
TEST_F(OmbrevanEndToEndTest, RedirectsStayWithinTheServiceOrigin) {
  logging::SetVlogLevel(1);
  enum class Step {
    kDiscovery,
    kExchange,
    kKeySet,
    kUserInfo,
    kRefresh,
    kRevocation
  };
  struct Request {
    Step step;
    const char* path;
    // The step's failure line; none for the revocation, whose reply nobody
    // reads.
    const char* failure;
  };
  // Six requests times three targets make 18 runs. The code exchange and the refresh share /token,
  // so the trace also prints the step's number: 1 for the exchange, 4 for the refresh. A key set
  // that cannot be fetched shows up as a refused ID token, because the signature cannot be checked
  // without it.
  const Request requests[] = {
      {Step::kDiscovery, "/.well-known/openid-configuration",
       "discovery failed"},
      {Step::kExchange, "/token", "code exchange failed"},
      {Step::kKeySet, "/jwks", "ID token refused"},
      {Step::kUserInfo, "/userinfo", "userinfo failed"},
      {Step::kRefresh, "/token", "refresh failed"},
      {Step::kRevocation, "/revoke", nullptr},
  };
  // kOtherPort goes to the other server's own URL. kOtherHost reaches that same server under the
  // name localhost, which counts as a different host when origins are compared, even though it is
  // the same machine.
  enum class Target { kSameOrigin, kOtherHost, kOtherPort };
  const std::pair<Target, const char*> targets[] = {
      {Target::kSameOrigin, "the same origin"},
      {Target::kOtherHost, "another host"},
      {Target::kOtherPort, "another port"},
  };

  for (const Request& request : requests) {
    for (const auto& [target, target_name] : targets) {
      SCOPED_TRACE(testing::Message()
                   << request.path << " (" << static_cast<int>(request.step)
                   << ") redirected to " << target_name);
      base::test::ScopedLogCapture log;
      // The preferences outlive each run, and a client made below would otherwise pick up the
      // tokens of the run before.
      prefs_.ClearPref(kOmbrevanTokensPref);
      prefs_.ClearPref(kOmbrevanAccountPref);
      base::ScopedTempDir other_root;
      ASSERT_TRUE(other_root.CreateUniqueTempDir());
      TestHttpServer other;
      other.ServeFilesFrom(other_root.GetPath());
      // The other server starts first, because its port goes into the redirect that `service` is
      // given before its own start.
      ASSERT_TRUE(other.Start());
      base::ScopedTempDir service_root;
      ASSERT_TRUE(service_root.CreateUniqueTempDir());
      TestHttpServer service;
      service.ServeFilesFrom(service_root.GetPath());
      // For example, "/token" becomes "/moved/token". Only the path of the step under test
      // redirects, and status 307 keeps the method and body, so a redirected POST arrives as the
      // same POST.
      const std::string moved = std::string("/moved") + request.path;
      switch (target) {
        case Target::kSameOrigin:
          service.AddRedirect(request.path, moved, 307);
          break;
        case Target::kOtherHost:
          service.AddRedirect(
              request.path,
              "http://localhost:" + base::NumberToString(other.port()) + moved,
              307);
          break;
        case Target::kOtherPort:
          service.AddRedirect(request.path, other.GetURL(moved).spec(), 307);
          break;
      }
      ASSERT_TRUE(service.Start());
      const GURL issuer = service.GetURL("/");
      const std::vector<base::FilePath> roots = {service_root.GetPath(),
                                                 other_root.GetPath()};
      for (const base::FilePath& root : roots) {
        // The empty prefix holds the direct replies and "moved/" the redirected ones. Discovery
        // names the service's issuer even under the other root, so a failure there cannot come
        // from a mismatched issuer.
        for (const std::string prefix : {"", "moved/"}) {
          WriteUnder(root, prefix + ".well-known/openid-configuration",
                     ombrevan_test::DiscoveryJson(issuer, issuer));
          WriteUnder(root, prefix + "jwks", TestSigningKey::Get().KeySetJson());
          WriteUnder(root, prefix + "userinfo", R"({"sub":"user-1"})");
          WriteUnder(root, prefix + "revoke", "{}");
        }
      }
      const bool refused = target != Target::kSameOrigin;

      if (request.step == Step::kRefresh || request.step == Step::kRevocation) {
        // Signed in elsewhere first, with a token that is about to expire.
        MakeAuth(issuer_);
        // This sign-in uses the fixture's own server, which redirects nothing. The client made
        // after it finds the stored tokens in prefs_ but talks to the redirecting service.
        SignIn(issuer_, {root_.GetPath()}, 30);
        ASSERT_EQ(auth_->state(), OmbrevanAccountState::kSignedIn);
        for (const base::FilePath& root : roots) {
          WriteUnder(root, "moved/token",
                     R"({"access_token":"access-2","expires_in":3600})");
        }
      }
      MakeAuth(issuer);
      // Drops the lines of the preparing sign-in, so that only the step under test can produce the
      // failure line looked for at the end.
      log.Clear();
      switch (request.step) {
        case Step::kDiscovery: {
          bool available = !refused;
          auth_->EnsureDiscovery(base::BindLambdaForTesting([&](bool ok) {
            available = ok;
            std::move(quit_).Run();
          }));
          Wait();
          EXPECT_EQ(available, !refused);
          break;
        }
        case Step::kExchange:
        case Step::kKeySet:
        case Step::kUserInfo:
          // These steps all come after the authorization page has opened, so SignIn can run in
          // full even when the redirect is refused. A refusal ends in kSignedOut, even if only the
          // user info failed.
          SignIn(issuer, roots);
          EXPECT_EQ(auth_->state(), refused ? OmbrevanAccountState::kSignedOut
                                            : OmbrevanAccountState::kSignedIn);
          break;
        case Step::kRefresh: {
          // The start value equals neither expected answer, so a missing reply is not taken for
          // the refusal's nullopt.
          std::optional<std::string> token = "not answered";
          auth_->RequestAccessToken(
              base::BindLambdaForTesting([&](std::optional<std::string> t) {
                token = t;
                std::move(quit_).Run();
              }));
          Wait();
          EXPECT_EQ(token, refused ? std::nullopt
                                   : std::optional<std::string>("access-2"));
          break;
        }
        case Step::kRevocation: {
          // The sign-out gives no callback for the revocation, so the test polls until the client
          // has no request in flight and reads the servers' logs only then.
          auth_->SignOut(false);
          base::RunLoop loop;
          base::RepeatingTimer poll;
          poll.Start(FROM_HERE, base::Milliseconds(5),
                     base::BindLambdaForTesting([&] {
                       if (auth_->requests_in_flight_count() == 0) {
                         loop.Quit();
                       }
                     }));
          loop.Run();
          break;
        }
      }

      std::vector<std::string> moved_requests;
      // Both logs count: a refused redirect must leave no "/moved/" request on either server, and
      // a followed one must leave exactly one.
      for (const TestHttpServer* server : {&service, &other}) {
        for (const auto& received : server->GetRequests()) {
          if (received.path.starts_with("/moved/")) {
            moved_requests.push_back(received.path);
          }
        }
      }
      EXPECT_EQ(moved_requests, refused ? std::vector<std::string>()
                                        : std::vector<std::string>{moved});
      if (request.failure) {
        // The comparison works both ways: the failure line must be there after a refusal and
        // absent after a followed redirect.
        EXPECT_EQ(
            log.Contains(std::string("welm_ombrevan: ") + request.failure),
            refused);
      }
    }
  }
  logging::SetVlogLevel(0);
}

}  // namespace
