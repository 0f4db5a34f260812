/*
 * Runs the rule against in-memory preferences and checks its two stored user values, the setting
 * and the marker, after each change of engine, preference or policy. Most tests start the profile
 * through the factories, let the load task run and then switch engines by keyword. The user values
 * matter more than the effective one: absent, false with a marker and false without one stand for
 * untouched, switched off by the rule and switched off by the user.
 */
#include "chrome/browser/search_engines/welm_suggest_rule.h"

#include <memory>
#include <optional>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/search_engines/welm_search_engines_startup.h"
#include "chrome/browser/search_engines/welm_search_terms_data.h"
#include "chrome/browser/search_engines/welm_search_test_profile.h"
#include "chrome/browser/search_engines/welm_suggest_rule_factory.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/omnibox/search_engines/template_url_data_util.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "gtest/gtest.h"

namespace {

// Both keys are spelled out here, so renaming a stored preference does not go unnoticed.
constexpr char kSuggest[] = "search.suggest_enabled";
constexpr char kMarker[] = "welm.suggest_off_by_rule";

// A profile as the browser starts it: its keyed services are made with it and
// the search-engine service loads in a later task.
class WelmSuggestRuleTest : public testing::Test {
 protected:
  // Both pointers come from test_profile_, which must therefore be declared before them.
  WelmSuggestRuleTest()
      : prefs_(test_profile_.prefs()), profile_(test_profile_.profile.get()) {}
  ~WelmSuggestRuleTest() override {
    // The rule points into the profile's PrefService, so the services have to go before the
    // members are destroyed.
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_);
  }

  // Starts the profile's services; `saved_default`, when given, is the engine
  // the user chose in an earlier session (applied once the service loads).
  void StartProfile(const char16_t* saved_default = nullptr) {
    // Builds the rule first, so it is already observing when the saved engine is set below.
    CreateWelmSearchEnginesServicesForProfile(profile_);
    service_ = TemplateURLServiceFactory::GetForProfile(profile_);
    if (saved_default) {
      service_->SetUserSelectedDefaultSearchProvider(
          service_->GetTemplateURLForKeyword(saved_default));
    }
  }
  void StartProfileAndLoad() {
    StartProfile();
    // Runs the posted load task; until then the service reports that it is not loaded.
    task_environment_.RunUntilIdle();
  }

  // An unknown keyword fails here, before a null engine can reach the service.
  void SetDefault(const char16_t* keyword) {
    const TemplateURL* engine = service_->GetTemplateURLForKeyword(keyword);
    ASSERT_TRUE(engine);
    service_->SetUserSelectedDefaultSearchProvider(engine);
  }

  // The user values of both preferences: absent, true or false.
  std::optional<bool> UserValue(const char* pref) const {
    // Keeps "no user value" apart from a stored false, which GetBoolean alone could not do.
    const base::Value* value = prefs_->GetUserPrefValue(pref);
    return value ? std::optional<bool>(value->GetBool()) : std::nullopt;
  }
  void ExpectUserValues(std::optional<bool> suggest,
                        std::optional<bool> marker) {
    EXPECT_EQ(UserValue(kSuggest), suggest);
    EXPECT_EQ(UserValue(kMarker), marker);
  }
  // Writes what a session that ended with another engine leaves behind. Used before the services
  // start, so no rule sees these writes.
  void EnterRuleState() {
    prefs_->SetBoolean(kSuggest, false);
    prefs_->SetBoolean(kMarker, true);
  }

  // Changes the managed store only; the user value underneath stays as it was.
  void SetPolicy(bool value) {
    test_profile_.managed->SetValue(kSuggest, base::Value(value), 0);
  }
  void RemovePolicy() { test_profile_.managed->RemoveValue(kSuggest, 0); }

  base::test::TaskEnvironment task_environment_;
  WelmSearchTestProfile test_profile_;
  raw_ptr<PrefService> prefs_;
  raw_ptr<Profile> profile_;
  raw_ptr<TemplateURLService> service_ = nullptr;
};

TEST_F(WelmSuggestRuleTest, NewProfileWithVindrelWritesNothing) {
  StartProfileAndLoad();
  // Without this check the test would also pass if no rule had been made, since the values would
  // be absent then too.
  ASSERT_TRUE(WelmSuggestRuleFactory::GetForProfile(profile_));
  EXPECT_TRUE(prefs_->GetBoolean(kSuggest));
  ExpectUserValues(std::nullopt, std::nullopt);
}

TEST_F(WelmSuggestRuleTest, OtherEngineSwitchesOffAndVindrelBackOn) {
  StartProfileAndLoad();
  SetDefault(u"duckduckgo.com");
  EXPECT_FALSE(prefs_->GetBoolean(kSuggest));
  ExpectUserValues(false, true);
  // From one other engine to the next the setting is no longer at its default, so Apply writes
  // nothing and the marker stays.
  SetDefault(u"google.com");
  ExpectUserValues(false, true);
  SetDefault(u"vindrel.com");
  EXPECT_TRUE(prefs_->GetBoolean(kSuggest));
  ExpectUserValues(std::nullopt, std::nullopt);
}

TEST_F(WelmSuggestRuleTest, UserSwitchingOnTakesOver) {
  StartProfileAndLoad();
  SetDefault(u"bing.com");
  // The handler sees a user value of true and drops the marker. From then on neither engine change
  // finds anything to do: no marker to undo, no default value to replace.
  prefs_->SetBoolean(kSuggest, true);
  ExpectUserValues(true, std::nullopt);
  SetDefault(u"vindrel.com");
  SetDefault(u"duckduckgo.com");
  ExpectUserValues(true, std::nullopt);
}

TEST_F(WelmSuggestRuleTest, UsersOwnOffIsNeverUndone) {
  StartProfileAndLoad();
  // Set while Vindrel is the default, so the off carries no marker. The later switch to DuckDuckGo
  // must not add one, or the return to Vindrel would clear the user's choice.
  prefs_->SetBoolean(kSuggest, false);
  SetDefault(u"duckduckgo.com");
  ExpectUserValues(false, std::nullopt);
  SetDefault(u"vindrel.com");
  ExpectUserValues(false, std::nullopt);
}

TEST_F(WelmSuggestRuleTest, ResettingToDefaultAppliesTheRuleAgain) {
  StartProfileAndLoad();
  SetDefault(u"duckduckgo.com");
  prefs_->SetBoolean(kSuggest, true);
  // Removing the user value brings the default back, and the handler calls Apply with DuckDuckGo
  // still chosen, so off and marker are written again without an engine change.
  prefs_->ClearPref(kSuggest);
  ExpectUserValues(false, true);
}

TEST_F(WelmSuggestRuleTest, PolicyKeepsTheRuleAway) {
  // With true the policy agrees with the default, with false it differs; in both cases the rule
  // must leave the user values absent.
  for (bool policy_value : {true, false}) {
    SetPolicy(policy_value);
    StartProfileAndLoad();
    SetDefault(u"duckduckgo.com");
    SetDefault(u"vindrel.com");
    SetDefault(u"bing.com");
    ExpectUserValues(std::nullopt, std::nullopt);
    EXPECT_EQ(prefs_->GetBoolean(kSuggest), policy_value);
    // Ends this round's rule, so that the next round builds a new one under the other policy
    // value.
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_);
  }
}

// A policy that comes and goes leaves the rule's own value underneath; the
// rule still owns it afterwards.
TEST_F(WelmSuggestRuleTest, RulesValueSurvivesAPassingPolicy) {
  StartProfileAndLoad();
  SetDefault(u"duckduckgo.com");
  // The effective value turns on, but the user value is still the rule's false, so the handler
  // keeps the marker and Apply stops at the managed check.
  SetPolicy(true);
  RemovePolicy();
  ExpectUserValues(false, true);
  SetDefault(u"vindrel.com");
  ExpectUserValues(std::nullopt, std::nullopt);

  SetDefault(u"duckduckgo.com");
  SetPolicy(true);
  SetDefault(u"vindrel.com");  // the policy holds: nothing changes
  ExpectUserValues(false, true);
  // No engine change follows, so the preference handler alone must notice that the rule's value
  // can now be undone.
  RemovePolicy();  // Vindrel is the default by now
  ExpectUserValues(std::nullopt, std::nullopt);
}

TEST_F(WelmSuggestRuleTest, BeforeLoadingJudgesByInitialDefaultOnly) {
  // Last session ended in the rule's state with DuckDuckGo chosen; before the
  // service loads, the initial default (Vindrel) must not undo it.
  EnterRuleState();
  // Construction runs Apply with Vindrel as the initial default and the marker set; only the
  // loaded() check keeps the values in place.
  StartProfile(/*saved_default=*/u"duckduckgo.com");
  ASSERT_FALSE(service_->loaded());
  ExpectUserValues(false, true);
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(service_->loaded());
  ExpectUserValues(false, true);
}

TEST_F(WelmSuggestRuleTest, OwnChangeUndoneOnceLoadedWithVindrel) {
  EnterRuleState();
  StartProfile();
  // Vindrel is the default already, yet nothing is undone until the load confirms it.
  ExpectUserValues(false, true);
  task_environment_.RunUntilIdle();
  ExpectUserValues(std::nullopt, std::nullopt);
}

TEST_F(WelmSuggestRuleTest, InitialDefaultOfAnotherEngineSwitchesOffAtOnce) {
  // Built without the factories, so that the initial default can be set before the rule exists.
  // The rule is declared after the service and so is destroyed before it.
  TemplateURLService service(std::make_unique<WelmSearchTermsData>());
  const TemplateURL* other = service.Add(std::make_unique<TemplateURL>(
      TemplateURLDataFromPrepopulatedEngine(TemplateURLPrepopulateData::bing)));
  service.set_initial_default_search_provider(other);
  WelmSuggestRule rule(prefs_, &service);
  ASSERT_FALSE(service.loaded());
  // The constructor's Apply has already switched suggestions off, as only undoing waits for
  // loading.
  ExpectUserValues(false, true);
  task_environment_.RunUntilIdle();
  ExpectUserValues(false, true);
  rule.Shutdown();
}

TEST_F(WelmSuggestRuleTest, NoRuleWithoutSearchEngineService) {
  // Must be set before the profile starts, because the service is built on the first request for
  // it.
  TemplateURLServiceFactory::GetInstance()->SetTestingFactory(
      base::BindRepeating(
          [](Profile*) { return std::unique_ptr<TemplateURLService>(); }));
  CreateWelmSearchEnginesServicesForProfile(profile_);
  // A failed EXPECT lets the test go on, so the reset below still runs.
  EXPECT_FALSE(WelmSuggestRuleFactory::GetForProfile(profile_));
  // The factory is a singleton; left in place, the testing factory would take the service away
  // from later tests too.
  TemplateURLServiceFactory::GetInstance()->SetTestingFactory({});
}

TEST_F(WelmSuggestRuleTest, ServiceShuttingDownIsForgotten) {
  StartProfileAndLoad();
  SetDefault(u"duckduckgo.com");
  service_->Shutdown();
  // Compare ResettingToDefaultAppliesTheRuleAgain, where the same call writes false and the marker
  // again. Here the handler still clears the marker, but Apply returns early because the service
  // pointer is null.
  prefs_->ClearPref(kSuggest);  // the handler runs, but there is no service
  ExpectUserValues(std::nullopt, std::nullopt);
}

}  // namespace
