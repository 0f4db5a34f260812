/*
 * Runs the service, its factory and the shell command against a fake network, a test key and
 * preferences whose managed store plays the policy. Stored accounts and policy values have to be
 * in place before the first lookup when a test is about start-up, because that lookup builds the
 * service and applies them. The encryption key arrives through the task environment, so state is
 * visible at once but tokens only after the loop has run. Several tests rely on that gap.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"

#include <list>
#include <memory>
#include <sstream>

#include "base/files/file_path.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/welm_ombrevan/ombrevan_shell_command.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"

namespace {

class OmbrevanSignInServiceTest : public testing::Test {
 protected:
  // The service reads both process-wide pointers while it is built, so they must be set before the
  // first lookup. Opened tabs are recorded globally and are cleared for the same reason as any
  // shared state: one test must not see another's.
  OmbrevanSignInServiceTest()
      : browser_process_(factory_.GetSafeWeakWrapper()),
        os_crypt_(ombrevan_test::TestOSCryptKey()) {
    g_browser_process = &browser_process_;
    os_crypt_async::OSCryptAsync::SetForProcessForTesting(&os_crypt_);
    ClearOpenedTabsForTesting();
  }
  ~OmbrevanSignInServiceTest() override {
    // Services go first, while their profiles, the browser process and the key store still exist;
    // only then are the global pointers reset.
    for (auto& profile : profiles_) {
      ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile.get());
    }
    os_crypt_async::OSCryptAsync::SetForProcessForTesting(nullptr);
    g_browser_process = nullptr;
  }

  // `prefs_` and `managed_` follow the latest profile, so after a second call the policy helper no
  // longer reaches the first one. Tests that set the policy make a single profile.
  Profile* MakeProfile(bool signed_in = false) {
    // The profile owns a plain PrefService, whose managed store stands for
    // the policy.
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterOmbrevanProfilePrefs(registry.get());
    managed_ = base::MakeRefCounted<TestingPrefStore>();
    auto prefs = std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(), managed_);
    prefs_ = prefs.get();
    // Stored before the profile exists, so the service finds the account as if left by an earlier
    // run.
    if (signed_in) {
      ombrevan_test::StoreAccount(*prefs, OmbrevanAccountState::kSignedIn);
    }
    // The index keeps the paths apart: the first profile gets /tmp/profile0, the second
    // /tmp/profile1.
    profiles_.push_back(std::make_unique<Profile>(
        base::FilePath("/tmp/profile" + std::to_string(profiles_.size())),
        std::move(prefs), factory_.GetSafeWeakWrapper()));
    return profiles_.back().get();
  }

  // "OmbrevanSignInAllowed" as the policy sets it.
  void SetPolicyAllowed(bool allowed) {
    managed_->SetValue(kOmbrevanAllowedPref, base::Value(allowed), 0);
  }

  // The answer, or "not answered" while the request waits.
  std::optional<std::string> GetToken(OmbrevanAuth* auth) {
    // A list keeps its elements in place as it grows, so the reference given to the callback stays
    // good even if the answer comes after this method has returned. A token of nullopt is a real
    // answer and differs from the initial text.
    std::optional<std::string>& answer = answers_.emplace_back("not answered");
    auth->RequestAccessToken(base::BindOnce(
        [](std::optional<std::string>* out, std::optional<std::string> token) {
          *out = std::move(token);
        },
        &answer));
    env_.RunUntilIdle();
    return answer;
  }

  // Declared first, so that it exists before and outlasts everything that posts tasks.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Must precede the browser process, whose constructor argument is taken from it.
  network::TestURLLoaderFactory factory_;
  TestingBrowserProcess browser_process_;
  os_crypt_async::OSCryptAsync os_crypt_;
  std::vector<std::unique_ptr<Profile>> profiles_;
  PrefService* prefs_ = nullptr;
  scoped_refptr<TestingPrefStore> managed_;
  std::list<std::optional<std::string>> answers_;
};

// A second lookup returns the same object and another profile gets a different one, while both
// clients share one client id.
TEST_F(OmbrevanSignInServiceTest, OneServicePerProfileWithSharedConfig) {
  Profile* first = MakeProfile();
  Profile* second = MakeProfile();
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(first);
  ASSERT_TRUE(service);
  EXPECT_EQ(OmbrevanSignInServiceFactory::GetForProfile(first), service);
  OmbrevanSignInService* other =
      OmbrevanSignInServiceFactory::GetForProfile(second);
  ASSERT_TRUE(other);
  EXPECT_NE(other, service);
  EXPECT_EQ(service->auth()->config().issuer,
            GURL("https://auth.ombrevan.com/"));
  EXPECT_EQ(service->auth()->config().client_id,
            other->auth()->config().client_id);
  EXPECT_FALSE(service->auth()->config().staging);
}

TEST_F(OmbrevanSignInServiceTest, LoadsTokensOnceTheKeyIsRead) {
  Profile* profile = MakeProfile(/*signed_in=*/true);
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  // No task has run yet: the account state comes from the preferences and does not wait for the
  // key. The token below does, and GetToken runs the loop that delivers it.
  EXPECT_EQ(service->auth()->state(), OmbrevanAccountState::kSignedIn);
  EXPECT_EQ(GetToken(service->auth()), "access-1");
}

TEST_F(OmbrevanSignInServiceTest, SignInUsesAForegroundTab) {
  Profile* profile = MakeProfile();
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  // The authorization endpoint is taken from the discovery document, so without this response
  // there would be no URL to open.
  ombrevan_test::AddDiscoveryResponse(factory_);
  service->auth()->StartSignIn(false, "");
  env_.RunUntilIdle();
  ASSERT_EQ(GetOpenedTabs().size(), 1u);
  EXPECT_EQ(GetOpenedTabs()[0].profile, profile);
  EXPECT_TRUE(GetOpenedTabs()[0].foreground);
  EXPECT_EQ(GetOpenedTabs()[0].url.path(), "/a");
}

TEST_F(OmbrevanSignInServiceTest, DisallowingDropsTheAccountLocally) {
  Profile* profile = MakeProfile(/*signed_in=*/true);
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  // Lets the key arrive first, so that the drop is tested on a client that has its encryptor.
  env_.RunUntilIdle();
  int changes = 0;
  base::CallbackListSubscription subscription = service->AddChangedCallback(
      base::BindRepeating([](int* n) { ++*n; }, &changes));
  // No task runs between this line and the checks below: the preference change has to clear the
  // account before it returns.
  SetPolicyAllowed(false);
  EXPECT_EQ(service->auth()->state(), OmbrevanAccountState::kSignedOut);
  EXPECT_FALSE(service->auth()->account());
  EXPECT_TRUE(prefs_->GetString(kOmbrevanTokensPref).empty());
  EXPECT_TRUE(prefs_->GetDict(kOmbrevanAccountPref).empty());
  // A lower bound, since the client's own report and the preference handler can each notify.
  EXPECT_GE(changes, 1);
  env_.RunUntilIdle();
  // Nothing is sent to the account service.
  EXPECT_EQ(factory_.total_requests(), 0);

  // Allowing again restores nothing.
  changes = 0;
  managed_->RemoveValue(kOmbrevanAllowedPref, 0);
  // Exactly one: the account is already signed out, so the handler drops nothing and only
  // notifies.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(service->auth()->state(), OmbrevanAccountState::kSignedOut);
}

TEST_F(OmbrevanSignInServiceTest, NotAllowedAtStartClearsLoadedTokens) {
  // The key is already read when the service is built.
  bool ready = false;
  os_crypt_.GetInstance(base::BindOnce(
      [](bool* ready, scoped_refptr<os_crypt_async::Encryptor>) {
        *ready = true;
      },
      &ready));
  env_.RunUntilIdle();
  ASSERT_TRUE(ready);
  Profile* profile = MakeProfile(/*signed_in=*/true);
  // Set before the service exists, so no change is ever reported to it. Only the constructor's own
  // pass over the preference can clear the stored tokens, and it must do so without a task being
  // run.
  SetPolicyAllowed(false);
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  EXPECT_EQ(service->auth()->state(), OmbrevanAccountState::kSignedOut);
  EXPECT_TRUE(prefs_->GetString(kOmbrevanTokensPref).empty());
}

TEST_F(OmbrevanSignInServiceTest, ShutdownIgnoresLateKey) {
  Profile* profile = MakeProfile(/*signed_in=*/true);
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  // The key request is still open here because nothing has run the loop since the lookup. The
  // fixture's tear-down shuts the service down again, so a second call has to be harmless.
  service->Shutdown();
  env_.RunUntilIdle();
  // The encryptor never arrived: the access token waits.
  EXPECT_EQ(GetToken(service->auth()), "not answered");
}

// Covers each exit code with one profile. The first argument is the program name, and the expected
// text is searched for as a part of the output, as the state lines come before it. The stored
// account has no name, hence the two spaces before the address.
TEST_F(OmbrevanSignInServiceTest, ShellCommand) {
  Profile* profile = MakeProfile(/*signed_in=*/true);
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* output;
  } cases[] = {
      {{"ombrevan"},
       0,
       "ombrevan: state signedIn\nombrevan: account  <ada@example.test>\n"},
      {{"ombrevan", "--ombrevan-issuer=http://auth.example.test/"},
       2,
       "ombrevan: refused issuer"},
      {{"ombrevan", "--ombrevan-issuer=https://auth.example.test/"},
       0,
       "  token_endpoint https://auth.example.test/token\n"},
      {{"ombrevan", "--ombrevan-issuer=https://down.example.test/"},
       1,
       "ombrevan: discovery failed\n"},
  };
  factory_.AddResponse(
      "https://auth.example.test/.well-known/openid-configuration",
      ombrevan_test::DiscoveryJson(GURL("https://auth.example.test/"),
                                   GURL("https://auth.example.test/")));
  // A 503 answer to the discovery request is what leads to exit code 1.
  factory_.AddResponse(
      "https://down.example.test/.well-known/openid-configuration", "",
      net::HTTP_SERVICE_UNAVAILABLE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const base::CommandLine command_line(c.args);
    std::ostringstream out;
    // The value -1 is no exit code of the command, so it would show that `done` was not run.
    int exit_code = -1;
    RunOmbrevanCommand(
        command_line, profile, out,
        base::BindOnce([](int* out, int code) { *out = code; }, &exit_code));
    // The stream is local to this pass of the loop, and the probe writes to it from a later task,
    // so the tasks must finish before it goes out of scope.
    env_.RunUntilIdle();
    EXPECT_EQ(exit_code, c.exit_code);
    EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
  }
}

// The account service's text reaches the terminal with its control
// characters escaped.
TEST_F(OmbrevanSignInServiceTest, ShellCommandEscapesTheAccount) {
  Profile* profile = MakeProfile(/*signed_in=*/true);
  base::Value::Dict account = prefs_->GetDict(kOmbrevanAccountPref).Clone();
  // ESC ] 0 ; up to BEL is the terminal sequence that sets a window title.
  account.Set("name", "Ada\x1b]0;pwned\x07");
  // The bytes C2 9B are UTF-8 for U+009B, a single-character control that opens a terminal
  // sequence without an ESC.
  account.Set("email", "ada\xc2\x9b@example.test");
  // Written before the command's lookup builds the service, which then reads the changed account.
  prefs_->SetDict(kOmbrevanAccountPref, std::move(account));
  std::ostringstream out;
  const base::CommandLine command_line(std::vector<std::string>{"ombrevan"});
  RunOmbrevanCommand(command_line, profile, out, base::DoNothing());
  env_.RunUntilIdle();
  EXPECT_NE(out.str().find("ombrevan: account Ada\\x1b]0;pwned\\x07 "
                           "<ada\\u009b@example.test>\n"),
            std::string::npos)
      << out.str();
}

}  // namespace
