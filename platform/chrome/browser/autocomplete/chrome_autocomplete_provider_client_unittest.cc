/*
 * Runs the client against a real Profile whose preferences sit in a testing store, and the scheme
 * classifier on its own. The fixture registers preferences, builds the profile from them and shuts
 * down its keyed services before the profile goes.
 */
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"

#include <memory>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "gtest/gtest.h"

namespace {

class ChromeAutocompleteProviderClientTest : public testing::Test {
 protected:
  ChromeAutocompleteProviderClientTest() {
    // Both registrations come before the PrefService is made from this registry, so the language
    // preference and those of the search engine service are known when the tests read them.
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    ChromeAutocompleteProviderClient::RegisterProfilePrefs(registry.get());
    TemplateURLServiceFactory::RegisterProfilePrefs(registry.get());
    profile_ = std::make_unique<Profile>(
        base::FilePath("/profile"),
        std::make_unique<PrefService>(registry, base::MakeRefCounted<TestingPrefStore>()),
        nullptr);
  }
  ~ChromeAutocompleteProviderClientTest() override {
    // The destructor body runs before members are destroyed, so the profile is still valid while
    // its services shut down.
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_.get());
  }

  // Declared ahead of profile_, so it is destroyed after the profile.
  base::test::TaskEnvironment task_environment_;
  std::unique_ptr<Profile> profile_;
};

TEST_F(ChromeAutocompleteProviderClientTest, ReadsTheProfilesAcceptLanguages) {
  ChromeAutocompleteProviderClient client(profile_.get());
  EXPECT_EQ(client.GetAcceptLanguages(), "en-US");
  // The same client has to see the new value, which rules out a copy taken at construction.
  profile_->GetPrefs()->SetString("intl.accept_languages", "hi,en-US");
  EXPECT_EQ(client.GetAcceptLanguages(), "hi,en-US");
}

TEST_F(ChromeAutocompleteProviderClientTest, ReachesTheProfilesSearchEngines) {
  ChromeAutocompleteProviderClient client(profile_.get());
  EXPECT_EQ(client.GetTemplateURLService(),
            TemplateURLServiceFactory::GetForProfile(profile_.get()));
  // Two null pointers would pass the equality above.
  EXPECT_NE(client.GetTemplateURLService(), nullptr);
}

TEST(ChromeAutocompleteSchemeClassifierTest, KnowsTheBrowsersSchemes) {
  const ChromeAutocompleteSchemeClassifier classifier;
  // "mailto" is a real scheme and "namaste" is not, yet both give EMPTY: what counts is being in
  // the classifier's list.
  const struct {
    const char* scheme;
    metrics::OmniboxInputType type;
  } kCases[] = {
      {"https", metrics::OmniboxInputType::URL},
      {"file", metrics::OmniboxInputType::URL},
      {"welm", metrics::OmniboxInputType::URL},
      {"mailto", metrics::OmniboxInputType::EMPTY},
      {"namaste", metrics::OmniboxInputType::EMPTY},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(classifier.GetInputTypeForScheme(c.scheme), c.type) << c.scheme;
  }
}

}  // namespace
