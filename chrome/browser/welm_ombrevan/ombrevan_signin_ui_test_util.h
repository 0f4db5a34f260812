// Test support for the sign-in service, throttle and offer: a browser process
// with a test URL loader factory and OS crypt, profiles with the account
// preferences in a chosen account state, and the account service's discovery.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGNIN_UI_TEST_UTIL_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGNIN_UI_TEST_UTIL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/memory/scoped_refptr.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"
#include "url/gurl.h"

class PrefService;
class TestingBrowserProcess;
class Profile;
class TestingPrefStore;

namespace ombrevan_test {

// The OS-crypt key of the tests' process.
std::vector<uint8_t> TestOSCryptKey();

// Answers the discovery of the account service at its built-in issuer, with
// endpoints under it.
void AddDiscoveryResponse(network::TestURLLoaderFactory& factory);

// Stores "ada@example.test" in `prefs` as the account of `state`: kSignedIn
// with tokens that last an hour, encrypted under TestOSCryptKey();
// kNeedsSignInAgain without tokens. Other states store nothing.
void StoreAccount(PrefService& prefs,
                  OmbrevanAccountState state,
                  const std::string& picture_url = "");

class BrowserWithProfilesTest : public testing::Test {
 protected:
  BrowserWithProfilesTest();
  ~BrowserWithProfilesTest() override;

  // A profile whose stored account puts the account client in `state`
  // (kSigningIn is reached by starting a sign-in).
  Profile* MakeProfile(
      OmbrevanAccountState state = OmbrevanAccountState::kSignedOut,
      const std::string& picture_url = "");
  // "OmbrevanSignInAllowed" as the policy sets it.
  void SetPolicyAllowed(Profile* profile, bool allowed);
  // Starts a sign-in and answers its discovery; the attempt's state text.
  std::string StartSignIn(Profile* profile);

  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  network::TestURLLoaderFactory factory_;

 private:
  base::ScopedTempDir profiles_dir_;
  std::unique_ptr<TestingBrowserProcess> browser_process_;
  os_crypt_async::OSCryptAsync os_crypt_;
  std::vector<std::unique_ptr<Profile>> profiles_;
  std::vector<scoped_refptr<TestingPrefStore>> managed_;
};

}  // namespace ombrevan_test

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGNIN_UI_TEST_UTIL_H_
