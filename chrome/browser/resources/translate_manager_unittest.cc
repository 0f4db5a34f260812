/*
 * Tests when a page translation is offered, started, refused or reverted, using a fake that is
 * both the manager's client and its driver. The fake answers from settable fields and appends each
 * call to a list, so a test can check which pair the manager asked about, in what order, and what
 * it did with the answer. InitiateTranslation() and the menu calls are checked right after they
 * return, while actual page translation needs RunUntilIdle() first, because the translate script
 * is delivered asynchronously. The last test adds a tab to check that translation state belongs to
 * a page and not to the tab.
 */
#include "components/translate/core/browser/translate_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/metrics/histogram_tester.h"
#include "components/prefs/testing_pref_service.h"
#include "components/translate/core/browser/translate_browser_metrics.h"
#include "components/translate/content/browser/content_translate_driver.h"
#include "components/translate/core/browser/translate_client.h"
#include "content/public/browser/web_contents.h"
#include "components/translate/core/browser/translate_driver.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "url/gurl.h"
#include "gtest/gtest.h"

namespace translate {
namespace {

// Pairs are recorded as "source>target", for example "hi>en". The tests change url, supported and
// allow to steer the manager, and read the lists and counters afterwards.
class FakeClient : public TranslateClient, public TranslateDriver {
 public:
  TranslateDriver* GetTranslateDriver() override { return this; }
  // Each call returns a new wrapper over the same store, so settings a test writes through its own
  // TranslatePrefs are seen by the manager.
  std::unique_ptr<TranslatePrefs> GetTranslatePrefs() override {
    return std::make_unique<TranslatePrefs>(&prefs);
  }
  const GURL* GetLastCommittedURLPtr() override { return &url; }
  bool ShowTranslateUI(TranslateStep step,
                       const std::string& source,
                       const std::string& target,
                       TranslateErrors,
                       bool) override {
    // Both lists grow together, so entry i of one belongs to entry i of the other until a test
    // clears one of them.
    steps.push_back(step);
    shown.push_back(source + ">" + target);
    return true;
  }
  bool IsTranslatableURL(const GURL& page_url) override {
    return page_url.SchemeIsHTTPOrHTTPS();
  }
  bool IsPageTranslationPairSupported(const std::string& source,
                                      const std::string& target) override {
    asked.push_back(source + ">" + target);
    return supported;
  }
  bool StartPageTranslation(const std::string& source,
                            const std::string& target,
                            bool user_initiated) override {
    // The suffix keeps the user_initiated flag visible: a user's request for Hindi to Tamil is
    // stored as "hi>ta user", an automatic one as "hi>ta auto". The request is recorded even when
    // allow makes the answer a refusal.
    starts.push_back(source + ">" + target +
                     (user_initiated ? " user" : " auto"));
    return allow;
  }
  void OnPageTranslationReverted() override { ++reverted_hooks; }
  bool WarmUpPageTranslation(const std::string& source,
                             const std::string& target) override {
    warm_ups.push_back(source + ">" + target);
    // Although the warm-up reports false, the offered rows still expect the offer to be shown, so
    // its result must not decide the offer.
    return false;
  }
  void TranslatePage(int,
                     const std::string& script,
                     const std::string& source,
                     const std::string& target) override {
    // Only records the pair and reports no result back to the manager.
    pages.push_back(source + ">" + target);
  }
  void RevertTranslation(int) override { ++reverts; }

  // prefs is already constructed when the constructor body runs, so the translate preferences are
  // registered before any test reads them.
  FakeClient() { TranslatePrefs::RegisterProfilePrefs(prefs.registry()); }

  TestingPrefServiceSimple prefs;
  GURL url{"https://example.in/"};
  bool supported = true;
  std::vector<std::string> asked;
  std::vector<std::string> warm_ups;
  bool allow = true;
  std::vector<std::string> starts;
  std::vector<std::string> pages;
  std::vector<TranslateStep> steps;
  std::vector<std::string> shown;
  int reverts = 0;
  int reverted_hooks = 0;
};

// The table covers English with Indian languages in both directions, two Indian languages with
// each other, and Spanish into English but not into Hindi. A language paired with itself is
// refused, and codes are matched by case, so "HI" fails where "hi" succeeds.
TEST(TranslateManagerTest, OnDevicePairs) {
  const struct {
    const char* source;
    const char* target;
    bool on_device;
  } kCases[] = {
      {"hi", "en", true},  {"hi", "ta", true},  {"en", "kok", true},
      {"es", "en", true},  {"es", "hi", false}, {"en", "en", false},
      {"hi", "hi", false}, {"en", "fr", false}, {"fr", "en", false},
      {"HI", "en", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsOnDeviceTranslationPair(c.source, c.target), c.on_device)
        << c.source << ">" << c.target;
  }
  // Hindi to French is not an on-device pair, so the target falls back to English. Hindi to Tamil
  // is one and stays. French has no on-device pair to fall back to, so German is left unchanged.
  EXPECT_EQ(TranslateManager::AdjustTargetLanguage("hi", "fr"), "en");
  EXPECT_EQ(TranslateManager::AdjustTargetLanguage("hi", "ta"), "ta");
  EXPECT_EQ(TranslateManager::AdjustTargetLanguage("fr", "de"), "de");
}

TEST(TranslateManagerTest, TranslatePageAsksTheClientFirst) {
  base::test::TaskEnvironment task_environment;
  FakeClient client;
  TranslateManager manager(&client);

  // With every request refused, the four calls show what the client is asked. The first has its
  // target changed from "fr" to "en" before the question. The last passes false but arrives as
  // "user", because the type kManualReTranslation counts as the user's request.
  client.allow = false;
  manager.TranslatePage("hi", "fr", false, kAutomaticTranslationByPref);
  manager.TranslatePage("hi", "ta", true, kTranslationTypeUnknown);
  manager.TranslatePage("hi", "ta", false, kAutomaticTranslationOnNewPage);
  manager.TranslatePage("hi", "ta", false, kManualReTranslation);
  EXPECT_EQ(client.starts,
            (std::vector<std::string>{"hi>en auto", "hi>ta user", "hi>ta auto",
                                      "hi>ta user"}));
  // Pending tasks are run first, so that a translation started in spite of the refusal would have
  // been recorded by now.
  task_environment.RunUntilIdle();
  EXPECT_TRUE(client.pages.empty());

  // Reverting a page that is not translated does nothing.
  manager.RevertTranslation();
  EXPECT_EQ(client.reverts, 0);
  EXPECT_EQ(client.reverted_hooks, 0);

  client.allow = true;
  // No InitiateTranslation() runs in this test, so the page's language is set by hand. After the
  // revert, current_language() is expected to be this value again.
  manager.set_source_language("hi");
  manager.TranslatePage("hi", "ta", true);
  task_environment.RunUntilIdle();
  EXPECT_EQ(client.pages, std::vector<std::string>{"hi>ta"});
  EXPECT_EQ(manager.current_language(), "ta");
  manager.RevertTranslation();
  EXPECT_EQ(client.reverts, 1);
  // A revert reaches the client twice: as the driver call that restores the page and as the hook
  // that tells it the translation is gone.
  EXPECT_EQ(client.reverted_hooks, 1);
  EXPECT_EQ(manager.current_language(), "hi");
}

TEST(TranslateManagerTest, InitiateTranslationOffersOnlyPairsOnTheDevice) {
  using namespace TranslateBrowserMetrics;
  // One row is one page load. The defaults describe an ordinary web page with the offer enabled
  // and every pair supported, so a row names only what differs. A row with offered set must also
  // set asked, because the expected warm-up is built from that string, and no row sets both
  // offered and started.
  struct Case {
    const char* name;
    const char* page_lang;
    const char* url = "https://example.in/";
    const char* user_target = "";
    const char* always_target = nullptr;
    bool offer_enabled = true;
    bool supported = true;
    InitiationStatusType status;
    // What followed: the pair asked about, the offer shown (and warmed up),
    // the automatic translation started.
    const char* asked = nullptr;
    bool offered = false;
    const char* started = nullptr;
  };
  const Case cases[] = {
      {.name = "offered and warmed up", .page_lang = "hi",
       .status = INITIATION_STATUS_SHOW_ICON, .asked = "hi>en",
       .offered = true},
      {.name = "French target becomes English", .page_lang = "hi",
       .user_target = "fr", .status = INITIATION_STATUS_SHOW_ICON,
       .asked = "hi>en", .offered = true},
      {.name = "Tamil target stays", .page_lang = "hi", .user_target = "ta",
       .status = INITIATION_STATUS_SHOW_ICON, .asked = "hi>ta",
       .offered = true},
      {.name = "not on the device", .page_lang = "hi", .supported = false,
       .status = INITIATION_STATUS_LANGUAGE_IS_NOT_SUPPORTED, .asked = "hi>en"},
      {.name = "always translated", .page_lang = "hi", .always_target = "en",
       .status = INITIATION_STATUS_AUTO_BY_CONFIG, .asked = "hi>en",
       .started = "hi>en auto"},
      {.name = "always translated, not on the device", .page_lang = "hi",
       .always_target = "en", .supported = false,
       .status = INITIATION_STATUS_LANGUAGE_IS_NOT_SUPPORTED, .asked = "hi>en"},
      {.name = "offer switched off", .page_lang = "hi", .offer_enabled = false,
       .status = INITIATION_STATUS_DISABLED_BY_PREFS},
      {.name = "language unknown", .page_lang = "und",
       .status = INITIATION_STATUS_LANGUAGE_IS_NOT_SUPPORTED},
      {.name = "internal page", .page_lang = "hi", .url = "welm://settings/",
       .status = INITIATION_STATUS_URL_IS_NOT_SUPPORTED},
      {.name = "already in the target", .page_lang = "en",
       .status = INITIATION_STATUS_SIMILAR_LANGUAGES},
  };
  // Each row gets its own client, preferences, manager and histogram tester, so nothing recorded
  // for one page can satisfy the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::TaskEnvironment task_environment;
    base::HistogramTester histograms;
    FakeClient client;
    client.url = GURL(c.url);
    client.supported = c.supported;
    client.prefs.SetBoolean(kOfferTranslateEnabled, c.offer_enabled);
    TranslatePrefs prefs(&client.prefs);
    prefs.SetRecentTargetLanguage(c.user_target);
    // The null default means no always-translate entry, so the list is touched only for rows that
    // name a target.
    if (c.always_target) {
      prefs.AddLanguagePairToAlwaysTranslateList(c.page_lang, c.always_target);
    }
    TranslateManager manager(&client);
    manager.InitiateTranslation(c.page_lang);

    // ExpectUniqueSample() fails on any other sample in the histogram, so each initiation must
    // report exactly one status.
    histograms.ExpectUniqueSample(kTranslateInitiationStatus, c.status, 1);
    // Rows without asked check that the earlier conditions end the decision first: with the offer
    // switched off, an unknown language, an internal URL or a page already in the target language,
    // the client is not consulted.
    EXPECT_EQ(client.asked, c.asked ? std::vector<std::string>{c.asked}
                                    : std::vector<std::string>());
    // An offer shows the step before translation, while an automatic translation goes straight to
    // the translating step. The other rows must show no UI.
    EXPECT_EQ(client.steps,
              c.offered ? std::vector<TranslateStep>{TRANSLATE_STEP_BEFORE_TRANSLATE}
              : c.started ? std::vector<TranslateStep>{TRANSLATE_STEP_TRANSLATING}
                          : std::vector<TranslateStep>());
    EXPECT_EQ(client.warm_ups, c.offered ? std::vector<std::string>{c.asked}
                                         : std::vector<std::string>());
    EXPECT_EQ(client.starts, c.started ? std::vector<std::string>{c.started}
                                       : std::vector<std::string>());
    // The page language is kept whatever the outcome, even for "und" and for internal pages.
    EXPECT_EQ(manager.source_language(), c.page_lang);
    // The process's script holder answers its request before the next case.
    task_environment.RunUntilIdle();
  }
}

TEST(TranslateManagerTest, ManualTranslationNeedsAPairOnTheDevice) {
  base::test::TaskEnvironment task_environment;
  FakeClient client;
  TranslateManager manager(&client);
  {
    // The inner scope ends this tester before the next is created. A HistogramTester counts only
    // samples recorded after its construction, so the true sample here does not disturb the check
    // for false below.
    base::HistogramTester histograms;
    manager.InitiateTranslation("hi");
    EXPECT_TRUE(manager.CanManuallyTranslate(/*menu_logging=*/true));
    histograms.ExpectUniqueSample(
        TranslateBrowserMetrics::kMenuTranslationIsAvailable, true, 1);
  }
  base::HistogramTester histograms;
  client.supported = false;
  EXPECT_FALSE(manager.CanManuallyTranslate(/*menu_logging=*/true));
  // Called without menu_logging, so it adds no sample; that is why one sample is expected for two
  // calls.
  EXPECT_FALSE(manager.CanManuallyTranslate());
  histograms.ExpectUniqueSample(
      TranslateBrowserMetrics::kMenuTranslationIsAvailable, false, 1);

  // The platform's own conditions still hold.
  client.supported = true;
  // The pair is supported again, so the URL alone must make the answer false.
  client.url = GURL("welm://settings/");
  EXPECT_FALSE(manager.CanManuallyTranslate());
}

// When the page is already in the user's target language, the menu picks another target: English
// pages go to Hindi and Hindi pages to English. A target that differs from the page language is
// kept, as in en>ta.
TEST(TranslateManagerTest, MenuTranslatesAPageInTheUsersLanguageIntoAnother) {
  const struct {
    const char* page_lang;
    const char* user_target;
    // The pair the menu asks about and its bubble offers; none when the menu
    // cannot translate the page.
    const char* pair;
  } kCases[] = {
      {"en", "", "en>hi"},
      {"en", "en", "en>hi"},
      {"en", "ta", "en>ta"},
      {"hi", "hi", "hi>en"},
      // Nothing on the device translates French.
      {"fr", "fr", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.page_lang) + " page, target " + c.user_target);
    base::test::TaskEnvironment task_environment;
    FakeClient client;
    TranslatePrefs(&client.prefs).SetRecentTargetLanguage(c.user_target);
    TranslateManager manager(&client);
    manager.InitiateTranslation(c.page_lang);
    // InitiateTranslation() may already have asked about a pair and shown an offer, as it can for
    // an English page with a Tamil target. Clearing the lists leaves only what the menu does.
    client.asked.clear();
    client.shown.clear();

    EXPECT_EQ(manager.CanManuallyTranslate(), c.pair != nullptr);
    // For French the client must not be asked at all, although the fake would support any pair:
    // the on-device test comes first.
    EXPECT_EQ(client.asked, c.pair ? std::vector<std::string>{c.pair}
                                   : std::vector<std::string>());
    if (c.pair) {
      // The bubble has to offer the pair that CanManuallyTranslate() asked about, or the user
      // would see a translation that was never checked.
      manager.ShowTranslateUI(/*triggered_from_menu=*/true);
      EXPECT_EQ(client.shown, std::vector<std::string>{c.pair});
    }
  }
}

TEST(TranslateManagerTest, TranslatePageTestsTheUrlBeforeAskingTheClient) {
  base::test::TaskEnvironment task_environment;
  FakeClient client;
  TranslateManager manager(&client);
  // allow is true here, so an empty starts list can only come from the URL test, not from a
  // refusal.
  client.url = GURL("welm://settings/");
  manager.TranslatePage("hi", "en", true);
  EXPECT_TRUE(client.starts.empty());
  client.url = GURL("https://example.in/");
  manager.TranslatePage("hi", "en", true);
  EXPECT_EQ(client.starts, std::vector<std::string>{"hi>en user"});
  // Lets the script request of the second call finish while the client and manager still exist.
  task_environment.RunUntilIdle();
}

TEST(ContentTranslateDriverTest, PagesKeepTheirOwnTranslation) {
  base::test::TaskEnvironment task_environment;
  FakeClient client;
  TranslateManager manager(&client);
  content::WebContents tab(nullptr, GURL("https://news.example.in/"));
  ContentTranslateDriver driver(&tab, &manager);
  // The driver answers with the tab's URL, not with the url field of the fake client, which
  // differs here.
  EXPECT_EQ(*driver.GetLastCommittedURLPtr(), GURL("https://news.example.in/"));

  manager.InitiateTranslation("hi");
  manager.TranslatePage("hi", "en", false);
  task_environment.RunUntilIdle();
  // The rest depends on a page that is really translated, so the test stops here if it is not.
  ASSERT_TRUE(manager.is_translated());

  // A new page: no language yet, not translated.
  tab.NavigatePrimaryPage(GURL("https://news.example.in/next"));
  EXPECT_FALSE(manager.is_translated());
  EXPECT_EQ(manager.source_language(), "");
  // The fake supports every pair, but without a page language there is nothing to translate from.
  EXPECT_FALSE(manager.CanManuallyTranslate());

  // Back to the translated page, from the cache.
  tab.GetController().GoBack();
  // Going back restores the source language and the translated state together, without a second
  // InitiateTranslation() or TranslatePage().
  EXPECT_TRUE(manager.is_translated());
  EXPECT_EQ(manager.source_language(), "hi");
  EXPECT_EQ(manager.current_language(), "en");
}

}  // namespace
}  // namespace translate
