// Test support for tests that open tabs in browser windows: the browser
// process and profiles that the tabs' attachments (TabHelpers) need. Make it
// before the tabs and destroy it after them.
#ifndef CHROME_BROWSER_UI_TEST_BROWSER_UI_TEST_ENVIRONMENT_H_
#define CHROME_BROWSER_UI_TEST_BROWSER_UI_TEST_ENVIRONMENT_H_

#include <memory>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"

class BrowserUiTestEnvironment {
 public:
  BrowserUiTestEnvironment() {
    welm_captions::RegisterCaptionPrefs(
        browser_process_.testing_local_state()->registry());
    g_browser_process = &browser_process_;
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
  }
  BrowserUiTestEnvironment(const BrowserUiTestEnvironment&) = delete;
  BrowserUiTestEnvironment& operator=(const BrowserUiTestEnvironment&) = delete;
  ~BrowserUiTestEnvironment() {
    for (const std::unique_ptr<Profile>& profile : profiles_) {
      ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile.get());
    }
    profiles_.clear();
    g_browser_process = nullptr;
  }

  // A profile with in-memory preferences, owned by the environment.
  Profile* MakeProfile() {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterOmbrevanProfilePrefs(registry.get());
    auto prefs = std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(),
        base::MakeRefCounted<TestingPrefStore>());
    profiles_.push_back(std::make_unique<Profile>(
        base::FilePath(), std::move(prefs), /*url_loader_factory=*/nullptr));
    return profiles_.back().get();
  }

 private:
  TestingBrowserProcess browser_process_;
  std::vector<std::unique_ptr<Profile>> profiles_;
};

#endif  // CHROME_BROWSER_UI_TEST_BROWSER_UI_TEST_ENVIRONMENT_H_
