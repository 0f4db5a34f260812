/*
 * Checks PrefsUtil against a profile and a local state that use test preference services. The
 * fixture puts the Widevine switch in local state, and the page-translation switch and a
 * preference off the allow-list in the profile. The tests can thus tell which store a name was
 * found in and which refusal applied, and they read the store directly to see what a write did.
 */
#include "chrome/browser/extensions/api/settings_private/prefs_util.h"

#include <memory>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/component_updater/welm_widevine_opt_in.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

// Registered in the profile but not on the allow-list, so only the list can be the reason for
// refusing it.
constexpr char kProfileOnlyPref[] = "profile.not_on_the_list";

class PrefsUtilTest : public testing::Test {
 protected:
  PrefsUtilTest() {
    component_updater::RegisterWidevineOptInLocalStatePrefs(
        browser_process_.testing_local_state()->registry());
    // The preferences are registered while the fixture still holds |prefs|; after the std::move
    // below the service belongs to the profile.
    auto prefs = std::make_unique<TestingPrefServiceSimple>();
    prefs->registry()->RegisterBooleanPref(kProfileOnlyPref, false);
    welm_captions::RegisterPageTranslationProfilePrefs(prefs->registry());
    profile_ =
        std::make_unique<Profile>(base::FilePath(), std::move(prefs), nullptr);
    // FindServiceForPref reaches local state through this global, so without it the Widevine
    // preference would not be found.
    g_browser_process = &browser_process_;
  }
  // The body runs before the members are destroyed, so the global never points at a destroyed
  // browser_process_.
  ~PrefsUtilTest() override { g_browser_process = nullptr; }

  // Declared first, so it is destroyed last, after the profile and the browser process.
  base::test::TaskEnvironment task_environment_;
  TestingBrowserProcess browser_process_;
  std::unique_ptr<Profile> profile_;
};

TEST_F(PrefsUtilTest, WidevineSettingIsABooleanOfLocalState) {
  PrefsUtil util(profile_.get());
  std::optional<base::Value::Dict> pref =
      util.GetPref(component_updater::kWelmWidevineEnabledPref);
  ASSERT_TRUE(pref);
  EXPECT_EQ(*pref->FindString("type"), "BOOLEAN");
  // FindBool returns an optional, so a missing or non-boolean value fails here just as true would.
  EXPECT_EQ(pref->FindBool("value"), false);

  EXPECT_EQ(util.SetPref(component_updater::kWelmWidevineEnabledPref,
                         base::Value(true)),
            PrefsUtil::SetPrefResult::SUCCESS);
  EXPECT_TRUE(browser_process_.local_state()->GetBoolean(
      component_updater::kWelmWidevineEnabledPref));
}

TEST_F(PrefsUtilTest, PageTranslationSwitchIsABooleanOfTheProfile) {
  PrefsUtil util(profile_.get());
  std::optional<base::Value::Dict> pref =
      util.GetPref(welm_captions::kPageTranslationEnabledPref);
  ASSERT_TRUE(pref);
  EXPECT_EQ(*pref->FindString("type"), "BOOLEAN");
  // Nothing has written the preference yet, so this is the default it was registered with.
  EXPECT_EQ(pref->FindBool("value"), true);

  // The integer 1 is not converted to true: HasType accepts only a real boolean.
  EXPECT_EQ(util.SetPref(welm_captions::kPageTranslationEnabledPref,
                         base::Value(1)),
            PrefsUtil::SetPrefResult::PREF_TYPE_MISMATCH);
  // False differs from the value read above, so the last check would fail if the write were lost.
  EXPECT_EQ(util.SetPref(welm_captions::kPageTranslationEnabledPref,
                         base::Value(false)),
            PrefsUtil::SetPrefResult::SUCCESS);
  EXPECT_FALSE(profile_->GetPrefs()->GetBoolean(
      welm_captions::kPageTranslationEnabledPref));
}

TEST_F(PrefsUtilTest, RefusesWhatThePageMayNotChange) {
  PrefsUtil util(profile_.get());
  // A registered preference off the list is neither read nor written.
  EXPECT_FALSE(util.GetPref(kProfileOnlyPref));
  EXPECT_EQ(util.SetPref(kProfileOnlyPref, base::Value(true)),
            PrefsUtil::SetPrefResult::PREF_NOT_MODIFIABLE);
  EXPECT_EQ(util.SetPref(component_updater::kWelmWidevineEnabledPref,
                         base::Value("yes")),
            PrefsUtil::SetPrefResult::PREF_TYPE_MISMATCH);
  // The refused write must leave the value at false.
  EXPECT_FALSE(browser_process_.local_state()->GetBoolean(
      component_updater::kWelmWidevineEnabledPref));
}

}  // namespace
}  // namespace extensions
