// A profile for the search additions' tests: in-memory user and policy
// stores, with the preferences of the search-engine service and the
// suggestion rule registered.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_TEST_PROFILE_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_TEST_PROFILE_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/welm_search_engines_startup.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"

struct WelmSearchTestProfile {
  WelmSearchTestProfile() : managed(base::MakeRefCounted<TestingPrefStore>()) {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterWelmSearchEnginesProfilePrefs(registry.get());
    auto prefs = std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(), managed);
    profile = std::make_unique<Profile>(base::FilePath("/profile"),
                                        std::move(prefs), nullptr);
  }

  PrefService* prefs() { return profile->GetPrefs(); }

  // The policy store.
  scoped_refptr<TestingPrefStore> managed;
  std::unique_ptr<Profile> profile;
};

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_TEST_PROFILE_H_
