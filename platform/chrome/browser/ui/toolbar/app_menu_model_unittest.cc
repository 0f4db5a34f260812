/*
 * Tests the app menu's translate item against a real browser window with one tab, checking when
 * the item is present, when it is enabled and what its command does. The fixture builds local
 * state, profile prefs, profile, browser and tab in that order, and takes them down in reverse. A
 * test then sets the state the menu reads, either the page-translation pref or the page language
 * reported to the tab's translate driver, and builds an AppMenuModel over it. Results are read
 * from the menu itself, from a histogram and from the bubble state held by the tab's translate
 * client.
 */
#include "chrome/browser/ui/toolbar/app_menu_model.h"

#include <memory>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "components/translate/core/browser/translate_browser_metrics.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace {

class AppMenuModelTest : public testing::Test {
 protected:
  AppMenuModelTest() {
    // Prefs have to be registered before anything reads them, so the local-state ones go in before
    // the global browser process pointer is published.
    welm_captions::RegisterCaptionPrefs(
        browser_process_.testing_local_state()->registry());
    g_browser_process = &browser_process_;
    // The command line is process-wide and outlives a fixture, so only the first fixture to run in
    // the process sets it up.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterOmbrevanProfilePrefs(registry.get());
    translate::TranslatePrefs::RegisterProfilePrefs(registry.get());
    welm_captions::RegisterPageTranslationProfilePrefs(registry.get());
    auto prefs = std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(),
        base::MakeRefCounted<TestingPrefStore>());
    profile_ =
        std::make_unique<Profile>(dir_.GetPath(), std::move(prefs), nullptr);
    browser_ = Browser::Create(
        Browser::CreateParams(Browser::TYPE_NORMAL, profile_.get(), true));
    auto tab = std::make_unique<content::WebContents>(
        profile_.get(), GURL("https://news.example.in/"));
    // The helpers are attached before the tab joins the strip, so client() finds a translate
    // client on the active tab from the start.
    TabHelpers::AttachTabHelpers(tab.get());
    browser_->tab_strip_model()->AppendWebContents(std::move(tab), true);
  }
  ~AppMenuModelTest() override {
    // The browser goes first because it and its tab hold the raw profile pointer. Tasks left by
    // that teardown then run while the profile still exists, and the profile's keyed services are
    // destroyed before the profile they were made for.
    browser_.reset();
    task_environment_.RunUntilIdle();
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_.get());
    profile_.reset();
    g_browser_process = nullptr;
  }

  ChromeTranslateClient* client() {
    return ChromeTranslateClient::FromWebContents(
        browser_->tab_strip_model()->GetActiveWebContents());
  }
  void SetEnabled(bool enabled) {
    profile_->GetPrefs()->SetBoolean(welm_captions::kPageTranslationEnabledPref,
                                     enabled);
  }

  // Declared first, so it is built before the other members and destroyed after them; the
  // destructor body also runs its pending tasks.
  base::test::TaskEnvironment task_environment_;
  TestingBrowserProcess browser_process_;
  base::ScopedTempDir dir_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<Browser> browser_;
};

TEST_F(AppMenuModelTest, TranslateItemFollowsThePreference) {
  // The pref is off before the menu is built, so the item's later appearance can only come from
  // the menu reacting to the change.
  SetEnabled(false);
  AppMenuModel menu(browser_.get());
  menu.Init();
  EXPECT_FALSE(menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE));

  // The open menu follows the switch both ways.
  SetEnabled(true);
  // Looked up again after the switch, since an index is only good for the menu's current set of
  // items.
  const std::optional<size_t> index = menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE);
  ASSERT_TRUE(index);
  EXPECT_FALSE(menu.GetLabelAt(*index).empty());
  EXPECT_FALSE(menu.GetIconAt(*index).IsEmpty());
  SetEnabled(false);
  EXPECT_FALSE(menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE));
}

TEST_F(AppMenuModelTest, OpeningRecordsAvailabilityAndTheCommandShowsTheBubble) {
  struct Case {
    const char* page_language;
    bool available;
  };
  // The profile's target is English: Hindi is translated on the device,
  // French is not.
  const Case cases[] = {{"hi", true}, {"fr", false}, {"und", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_language);
    client()->translate_driver()->OnPageLanguageDetermined(c.page_language);
    // A fresh tester for each case counts only the samples recorded after it was made, so the
    // expected count stays 1 on every pass.
    base::HistogramTester histograms;
    AppMenuModel menu(browser_.get());
    menu.Init();
    histograms.ExpectUniqueSample(
        translate::TranslateBrowserMetrics::kMenuTranslationIsAvailable,
        c.available, 1);
    EXPECT_EQ(menu.IsCommandIdEnabled(IDC_SHOW_TRANSLATE), c.available);
  }

  // The loop ended on "und", for which the item is disabled, so the language is set back to one
  // that can be translated before the command is run.
  client()->translate_driver()->OnPageLanguageDetermined("hi");
  AppMenuModel menu(browser_.get());
  menu.Init();
  menu.ActivatedAt(*menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE));
  ASSERT_TRUE(client()->bubble());
  EXPECT_EQ(client()->bubble()->step, translate::TRANSLATE_STEP_BEFORE_TRANSLATE);
  EXPECT_EQ(client()->bubble()->source_language, "hi");
  EXPECT_EQ(client()->bubble()->target_language, "en");
  EXPECT_TRUE(client()->bubble()->triggered_from_menu);
}

}  // namespace
