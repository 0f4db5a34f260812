/*
 * Builds the browser side of a sign-in test around process-wide state that the fixture installs in
 * its constructor and removes in its destructor. MakeProfile writes the account preferences before
 * the Profile exists, so the sign-in service finds them when it is first asked for. kSigningIn has
 * no stored form and is reached by driving a real attempt: StartSignIn opens a tab, and the
 * redirect is then handed back with that tab's state text. The stored tokens are readable to the
 * code under test because StoreAccount and the fixture's OS crypt share one key.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/json/json_writer.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/prefs/testing_pref_store.h"

namespace ombrevan_test {

std::vector<uint8_t> TestOSCryptKey() {
  // 32 bytes, each 7. The value has to be the same on every call, since encryption and decryption
  // fetch it separately.
  return std::vector<uint8_t>(32, 7);
}

void AddDiscoveryResponse(network::TestURLLoaderFactory& factory) {
  factory.AddResponse(
      "https://auth.ombrevan.com/.well-known/openid-configuration",
      R"({"issuer":"https://auth.ombrevan.com/",)"
      R"("authorization_endpoint":"https://auth.ombrevan.com/a",)"
      R"("token_endpoint":"https://auth.ombrevan.com/t",)"
      R"("userinfo_endpoint":"https://auth.ombrevan.com/u",)"
      R"("revocation_endpoint":"https://auth.ombrevan.com/r",)"
      R"("end_session_endpoint":"https://auth.ombrevan.com/e",)"
      R"("jwks_uri":"https://auth.ombrevan.com/j"})");
}

void StoreAccount(PrefService& prefs,
                  OmbrevanAccountState state,
                  const std::string& picture_url) {
  // kSigningIn also leaves here with nothing written; MakeProfile brings it about after the
  // profile is built.
  if (state != OmbrevanAccountState::kSignedIn &&
      state != OmbrevanAccountState::kNeedsSignInAgain) {
    return;
  }
  base::Value::Dict account;
  account.Set("sub", "user-1");
  account.Set("email", "ada@example.test");
  account.Set("picture", picture_url);
  // The stored forms exclude each other: the flag without a tokens preference, or tokens without
  // the flag.
  if (state == OmbrevanAccountState::kNeedsSignInAgain) {
    account.Set("needs_sign_in_again", true);
  } else {
    base::Value::Dict tokens;
    tokens.Set("access", "access-1");
    tokens.Set("refresh", "refresh-1");
    // Seconds since the Unix epoch as a double. Under the fixture's mock clock the hour passes
    // when a test moves time forward, not while it runs.
    tokens.Set("expiry",
               (base::Time::Now() + base::Hours(1)).InSecondsFSinceUnixEpoch());
    std::string json, ciphertext;
    base::JSONWriter::Write(tokens, &json);
    auto encryptor =
        base::MakeRefCounted<os_crypt_async::Encryptor>(TestOSCryptKey());
    EXPECT_TRUE(encryptor->EncryptString(json, &ciphertext));
    // The ciphertext is arbitrary bytes, and a string preference has to be valid UTF-8, hence the
    // base64.
    prefs.SetString(kOmbrevanTokensPref, base::Base64Encode(ciphertext));
  }
  prefs.SetDict(kOmbrevanAccountPref, std::move(account));
}

// The loader factory is declared before the browser process, so it is already constructed when its
// wrapper is taken here.
BrowserWithProfilesTest::BrowserWithProfilesTest()
    : browser_process_(std::make_unique<TestingBrowserProcess>(
          factory_.GetSafeWeakWrapper())),
      os_crypt_(TestOSCryptKey()) {
  EXPECT_TRUE(profiles_dir_.CreateUniqueTempDir());
  g_browser_process = browser_process_.get();
  os_crypt_async::OSCryptAsync::SetForProcessForTesting(&os_crypt_);
  // The list of opened tabs outlives a fixture. StartSignIn reads its last entry, so one left by
  // an earlier test could be mistaken for a new attempt.
  ClearOpenedTabsForTesting();
}

BrowserWithProfilesTest::~BrowserWithProfilesTest() {
  // Services go first, while their profiles, the preferences and the browser globals they may use
  // still exist.
  for (auto& profile : profiles_) {
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile.get());
  }
  profiles_.clear();
  // The avatars' file work ends before the folder goes.
  env_.RunUntilIdle();
  // Both globals point at members of this fixture, so they are reset before those members are
  // destroyed.
  os_crypt_async::OSCryptAsync::SetForProcessForTesting(nullptr);
  g_browser_process = nullptr;
}

Profile* BrowserWithProfilesTest::MakeProfile(OmbrevanAccountState state,
                                              const std::string& picture_url) {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  RegisterOmbrevanProfilePrefs(registry.get());
  auto managed = base::MakeRefCounted<TestingPrefStore>();
  // Kept at the same index as the profile pushed below; SetPolicyAllowed finds a profile's managed
  // store by that index.
  managed_.push_back(managed);
  auto prefs = std::make_unique<PrefService>(
      registry, base::MakeRefCounted<TestingPrefStore>(), managed);
  StoreAccount(*prefs, state, picture_url);
  // The folder name uses the count before the push, so the first profile gets "profile0" and the
  // second "profile1".
  profiles_.push_back(std::make_unique<Profile>(
      profiles_dir_.GetPath().AppendASCII("profile" +
                                          std::to_string(profiles_.size())),
      std::move(prefs), factory_.GetSafeWeakWrapper()));
  Profile* profile = profiles_.back().get();
  if (state == OmbrevanAccountState::kSigningIn) {
    // The code exchange stays unanswered.
    const std::string attempt = StartSignIn(profile);
    // The redirect must carry the state text of the attempt just started, which ties it to that
    // attempt.
    EXPECT_TRUE(OmbrevanSignInServiceFactory::GetForProfile(profile)
                    ->auth()
                    ->HandleRedirect(GURL(std::string(kOmbrevanRedirectUri) +
                                          "?code=c&state=" + attempt)));
  }
  // Lets posted work finish, so the state compared below is the settled one.
  env_.RunUntilIdle();
  EXPECT_EQ(
      OmbrevanSignInServiceFactory::GetForProfile(profile)->auth()->state(),
      state);
  return profile;
}

void BrowserWithProfilesTest::SetPolicyAllowed(Profile* profile, bool allowed) {
  // A profile that this fixture did not make matches no entry, and nothing changes.
  for (size_t i = 0; i < profiles_.size(); ++i) {
    if (profiles_[i].get() == profile) {
      managed_[i]->SetValue(kOmbrevanAllowedPref, base::Value(allowed), 0);
    }
  }
}

std::string BrowserWithProfilesTest::StartSignIn(Profile* profile) {
  AddDiscoveryResponse(factory_);
  OmbrevanSignInServiceFactory::GetForProfile(profile)->auth()->StartSignIn(
      false, "");
  env_.RunUntilIdle();
  EXPECT_FALSE(GetOpenedTabs().empty());
  // EXPECT_FALSE records a failure but does not leave the function, so this keeps back() off an
  // empty list.
  if (GetOpenedTabs().empty()) {
    return std::string();
  }
  return GetQueryValue(GetOpenedTabs().back().url, "state").value_or("");
}

}  // namespace ombrevan_test
