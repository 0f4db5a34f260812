/*
 * Drives the transliteration provider with a constant fixture model and a TemplateURLService,
 * first alone and then inside an AutocompleteController. The tests start inputs, run the task
 * environment so that the engine runner's work and its reply take place, and then read the
 * matches, the listener's count of updates and the captured error log. The clock is mocked, so
 * idle times pass only when a test moves it forward. The engine cache and its runner are shared by
 * the whole process, so each test resets them at its end.
 */
#include "components/omnibox/browser/welm_transliteration_provider.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/autocomplete_provider_listener.h"
#include "components/omnibox/browser/searchbox.h"
#include "components/omnibox/browser/xlit_engine.h"
#include "components/omnibox/browser/xlit_paths.h"
#include "components/omnibox/browser/xlit_test_util.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

// The constant fixture model writes U+0905 U+0945 for every word; Marathi turns
// that into U+0972.
const std::u16string kHindi = u"\u0905\u0945";
const std::u16string kMarathi = u"\u0972";
// Must equal the line logged by the engine cache word for word, because the tests compare whole
// messages.
constexpr char kLoadError[] =
    "The transliteration model or word lists are missing or invalid";

class WebSchemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(
      const std::string& scheme) const override {
    return scheme == "http" || scheme == "https"
               ? metrics::OmniboxInputType::URL
               : metrics::OmniboxInputType::EMPTY;
  }
};

// The fields are public because tests change them between two Start() calls; the provider asks the
// client again each time. With "en-US,hi" Hindi is the one language that gets an answer.
class TestClient : public AutocompleteProviderClient {
 public:
  TemplateURLService* GetTemplateURLService() override { return service; }
  std::string GetAcceptLanguages() const override { return accept_languages; }
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override {
    return schemes;
  }

  TemplateURLService* service = nullptr;
  std::string accept_languages = "en-US,hi";
  WebSchemes schemes;
};

class TestListener : public AutocompleteProviderListener {
 public:
  void OnProviderUpdate(bool updated_matches,
                        const AutocompleteProvider*) override {
    ++updates;
  }
  int updates = 0;
};

class TransliterationProviderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files; the
    // removal clears leftovers under the same name.
    assets_ = std::filesystem::temp_directory_path() /
              ("xlit_provider_unittest_" + std::to_string(getpid()));
    std::filesystem::remove_all(assets_);
    InstallModel();
    SetXlitAssetsDirectory(base::FilePath(assets_.string()));

    TemplateURLData data;
    data.SetShortName(u"Vindrel");
    data.SetKeyword(u"vindrel.test");
    data.SetURL("https://vindrel.test/search?q={searchTerms}");
    default_engine_ = service_.Add(std::make_unique<TemplateURL>(data));
    service_.SetUserSelectedDefaultSearchProvider(default_engine_);
    service_.Load();
    client_.service = &service_;
    provider_ =
        base::MakeRefCounted<TransliterationProvider>(&client_, &listener_);
  }

  void TearDown() override {
    // The order matters. Dropping the provider first and running the tasks lets its worker be
    // deleted on the old runner; only then is the cache reset there, and the second run carries
    // that out before the files go.
    provider_ = nullptr;
    env_.RunUntilIdle();
    TransliterationProvider::ResetEngineForTesting();
    env_.RunUntilIdle();
    SetXlitAssetsDirectory({});
    std::filesystem::remove_all(assets_);
  }

  void InstallModel() {
    std::filesystem::create_directories(assets_ / kXlitAssetsDirectory);
    for (const char* file : {kXlitModelFileName, kXlitWordsFileName}) {
      std::filesystem::copy_file(
          XlitFixturePath(std::string("constant/indicxlit/") + file),
          assets_ / kXlitAssetsDirectory / file,
          std::filesystem::copy_options::overwrite_existing);
    }
  }
  void RemoveModel() {
    std::filesystem::remove_all(assets_ / kXlitAssetsDirectory);
  }

  AutocompleteInput Input(const std::u16string& text, bool keyword = false) {
    AutocompleteInput input(text, client_.schemes);
    input.set_allow_exact_keyword_match(keyword);
    return input;
  }

  // Runs the posted job and its reply, but does not move the mocked clock, so the 300-second idle
  // timers do not fire here.
  void StartAndRun(const std::u16string& text, bool keyword = false) {
    provider_->Start(Input(text, keyword), false);
    env_.RunUntilIdle();
  }

  // Every error line of the process, from any thread and any layer.
  std::vector<base::test::ScopedLogCapture::Entry> Errors() const {
    std::vector<base::test::ScopedLogCapture::Entry> errors;
    for (auto& entry : log_.Entries()) {
      if (entry.severity >= logging::LOGGING_ERROR) {
        errors.push_back(std::move(entry));
      }
    }
    return errors;
  }
  // Log entries pile up over the whole test, so a list with one load error after several inputs
  // means that one load failed in all.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (const auto& error : Errors()) {
      lines.push_back(error.message);
    }
    return lines;
  }

  // Declared first and so destroyed last, because the provider's tasks and timers need it. The
  // provider is the last member, so it goes before the service, client and listener it points to.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::filesystem::path assets_;
  TemplateURLService service_;
  const TemplateURL* default_engine_ = nullptr;
  TestClient client_;
  TestListener listener_;
  base::test::ScopedLogCapture log_;
  scoped_refptr<TransliterationProvider> provider_;
};

TEST_F(TransliterationProviderTest, OneSuggestionPerLanguageNeverDefault) {
  EXPECT_EQ(provider_->type(), AutocompleteProvider::TYPE_TRANSLITERATION);
  EXPECT_EQ(static_cast<int>(provider_->type()), 0x1000);
  provider_->Start(Input(u"namaste"), false);
  // The answer comes later, from the engine runner.
  EXPECT_FALSE(provider_->done());
  EXPECT_TRUE(provider_->matches().empty());
  env_.RunUntilIdle();

  EXPECT_TRUE(provider_->done());
  EXPECT_EQ(listener_.updates, 1);
  ASSERT_EQ(provider_->matches().size(), 1u);
  const AutocompleteMatch& match = provider_->matches()[0];
  EXPECT_EQ(match.contents, kHindi);
  EXPECT_EQ(match.fill_into_edit, kHindi);
  EXPECT_EQ(match.relevance, 1299);
  EXPECT_EQ(match.type, AutocompleteMatchType::SEARCH_SUGGEST);
  EXPECT_EQ(static_cast<int>(match.suggest_type), 69);
  EXPECT_EQ(match.description, u"\u0939\u093F\u0928\u094D\u0926\u0940");
  EXPECT_EQ(match.GetAdditionalInfo(kTransliterationLanguageInfoKey), "hi");
  EXPECT_FALSE(match.allowed_to_be_default_match);
  EXPECT_TRUE(match.inline_autocompletion.empty());
  EXPECT_FALSE(match.from_keyword);
  EXPECT_EQ(match.provider, provider_.get());
  ASSERT_TRUE(match.search_terms_args);
  EXPECT_EQ(match.search_terms_args->language_preferences, "hi,en-US,hi");
  // The query is the UTF-8 form of the answer: U+0905 is E0 A4 85 and U+0945 is E0 A5 85.
  EXPECT_EQ(match.destination_url.spec(),
            "https://vindrel.test/search?q=%E0%A4%85%E0%A5%85");
}

TEST_F(TransliterationProviderTest, RelevanceStepsOnlyForAcceptedAnswers) {
  // Nepali repeats Hindi's answer; Tamil is the fourth language and is not
  // asked.
  client_.accept_languages = "hi,mr,ne,ta";
  StartAndRun(u"namaste dosto");
  // Three languages are asked and give Hindi's form, Marathi's and Hindi's again. The repeat is
  // skipped without using a relevance step, so two matches remain with 1299 and 1298.
  ASSERT_EQ(provider_->matches().size(), 2u);
  EXPECT_EQ(provider_->matches()[0].contents, kHindi + u" " + kHindi);
  EXPECT_EQ(provider_->matches()[0].relevance, 1299);
  EXPECT_EQ(provider_->matches()[1].contents, kMarathi + u" " + kMarathi);
  EXPECT_EQ(provider_->matches()[1].relevance, 1298);
  EXPECT_EQ(provider_->matches()[1].GetAdditionalInfo(
                kTransliterationLanguageInfoKey),
            "mr");

  // Urdu has no tag in the model, so no answer; the others still come, in
  // language order.
  client_.accept_languages = "ur,mr,hi";
  StartAndRun(u"namaste dosto");
  // The missing answer for Urdu uses no step either, so Marathi, second in the list, gets 1299 and
  // Hindi 1298. The text is the same as before; the changed languages alone give a new key.
  ASSERT_EQ(provider_->matches().size(), 2u);
  EXPECT_EQ(provider_->matches()[0].GetAdditionalInfo(
                kTransliterationLanguageInfoKey),
            "mr");
  EXPECT_EQ(provider_->matches()[0].relevance, 1299);
  EXPECT_EQ(provider_->matches()[1].relevance, 1298);
}

TEST_F(TransliterationProviderTest, SameKeyPostsNothingAndKeepsMatches) {
  StartAndRun(u"namaste");
  ASSERT_EQ(provider_->matches().size(), 1u);
  EXPECT_EQ(listener_.updates, 1);
  // White space is collapsed, so this is the same request.
  provider_->Start(Input(u"  namaste "), false);
  // done() is true before any task has run and the match is still there, because an equal key
  // posts no work. The count staying at 1 confirms that no second reply came.
  EXPECT_TRUE(provider_->done());
  EXPECT_EQ(provider_->matches().size(), 1u);
  env_.RunUntilIdle();
  EXPECT_EQ(listener_.updates, 1);

  // Other languages change the key: the engine runs again.
  client_.accept_languages = "mr";
  provider_->Start(Input(u"namaste"), false);
  // The key now ends in mr instead of hi. The old match is cleared at once, before the new answer
  // comes.
  EXPECT_FALSE(provider_->done());
  EXPECT_TRUE(provider_->matches().empty());
  env_.RunUntilIdle();
  ASSERT_EQ(provider_->matches().size(), 1u);
  EXPECT_EQ(provider_->matches()[0].contents, kMarathi);
}

TEST_F(TransliterationProviderTest, InputsThatMakeNoRequest) {
  struct {
    std::u16string text;
    metrics::OmniboxFocusType focus;
    bool omit_async;
  } cases[] = {
      {u"example.com", metrics::OmniboxFocusType::INTERACTION_DEFAULT, false},
      {u"namaste", metrics::OmniboxFocusType::INTERACTION_FOCUS, false},
      {u"namaste", metrics::OmniboxFocusType::INTERACTION_DEFAULT, true},
      {u"@tabs", metrics::OmniboxFocusType::INTERACTION_DEFAULT, false},
      {u"a", metrics::OmniboxFocusType::INTERACTION_DEFAULT, false},
      {u"caf\u00E9 namaste", metrics::OmniboxFocusType::INTERACTION_DEFAULT,
       false},
  };
  // The rows fail in turn on the URL type, the focus type, the ban on asynchronous matches and the
  // leading @ outside keyword mode; the last two are refused by IsShortLatinQuery().
  for (const auto& c : cases) {
    AutocompleteInput input = Input(c.text);
    input.set_focus_type(c.focus);
    input.set_omit_asynchronous_matches(c.omit_async);
    provider_->Start(input, false);
    EXPECT_TRUE(provider_->done());
    env_.RunUntilIdle();
    EXPECT_TRUE(provider_->matches().empty());
  }
  // The last three rows still post a warm-up, since their text has an ASCII letter, but a warm-up
  // has no reply and so never reaches the listener.
  EXPECT_EQ(listener_.updates, 0);
}

TEST_F(TransliterationProviderTest, WarmUpLoadsTheEngineWithoutARequest) {
  RemoveModel();  // a failed load shows when the engine was asked for
  StartAndRun(u"example.com");
  EXPECT_THAT(ErrorLines(), testing::IsEmpty());
  // The @ refuses the request only after the letters in "tabs" have set the warm-up flag, so the
  // engine is asked for, and with the model gone the load logs its error.
  StartAndRun(u"@tabs");
  EXPECT_THAT(ErrorLines(), testing::ElementsAre(kLoadError));
  EXPECT_TRUE(provider_->matches().empty());
  EXPECT_EQ(listener_.updates, 0);
}

TEST_F(TransliterationProviderTest, SingleLetterWarmsUp) {
  RemoveModel();
  StartAndRun(u"a");
  EXPECT_THAT(ErrorLines(), testing::ElementsAre(kLoadError));
  EXPECT_EQ(listener_.updates, 0);
}

TEST_F(TransliterationProviderTest,
       FailedLoadLogsOnceOffTheUiThreadAndNeverRetries) {
  RemoveModel();
  StartAndRun(u"namaste");
  EXPECT_TRUE(provider_->done());
  EXPECT_TRUE(provider_->matches().empty());
  // A failed load still answers: the worker returns an empty list, and the provider finishes with
  // no matches and one update.
  EXPECT_EQ(listener_.updates, 1);
  ASSERT_THAT(ErrorLines(), testing::ElementsAre(kLoadError));
  EXPECT_NE(Errors()[0].thread, base::PlatformThread::CurrentId());

  InstallModel();  // too late: the process does not try again
  // Twice the idle time, so the release has run, but it keeps the failed-load mark. "dosto"
  // differs from "namaste", so the request does reach the worker instead of matching the last key.
  env_.FastForwardBy(base::Seconds(600));
  StartAndRun(u"dosto");
  EXPECT_TRUE(provider_->matches().empty());
  EXPECT_THAT(ErrorLines(), testing::ElementsAre(kLoadError));
}

TEST_F(TransliterationProviderTest,
       EngineIsReleasedAfterThreeHundredIdleSeconds) {
  StartAndRun(u"namaste");
  ASSERT_EQ(provider_->matches().size(), 1u);
  // The files are read once; the loaded engine no longer needs them.
  RemoveModel();
  // The clock stands at 299 for "dosto" and at 598 for "namaste ji": well past 300 since the load,
  // but only 299 since the last use, so the restarted timers have kept the engine. Each text is
  // new because an equal key would never reach the worker.
  env_.FastForwardBy(base::Seconds(299));
  StartAndRun(u"dosto");
  ASSERT_EQ(provider_->matches().size(), 1u);
  env_.FastForwardBy(base::Seconds(299));
  StartAndRun(u"namaste ji");
  ASSERT_EQ(provider_->matches().size(), 1u);
  EXPECT_THAT(ErrorLines(), testing::IsEmpty());

  // 300 seconds after the last use both the worker's transliterator and the
  // cache's reference are gone; the next request loads again, which now fails.
  env_.FastForwardBy(base::Seconds(300));
  // At 898 seconds both timers have run out. With the files gone, an engine still in memory would
  // give a match, while a released one must load and fail.
  StartAndRun(u"phir milenge");
  EXPECT_TRUE(provider_->matches().empty());
  EXPECT_THAT(ErrorLines(), testing::ElementsAre(kLoadError));
}

TEST_F(TransliterationProviderTest, KeywordModeWithShortcutEngines) {
  TemplateURLService::SetExtraSearchQueryParamsForTesting("extra=1");
  TemplateURLData wiki;
  wiki.SetKeyword(u"@wiki");
  wiki.SetURL("https://wiki.test/w?search={searchTerms}");
  wiki.starter_pack_id = 7;
  service_.Add(std::make_unique<TemplateURL>(wiki));
  TemplateURLData tabs;
  tabs.SetKeyword(u"@tabs");
  tabs.SetURL("https://tabs.test/?q={searchTerms}");
  tabs.starter_pack_id = 3;
  service_.Add(std::make_unique<TemplateURL>(tabs));
  TemplateURLData extension;
  extension.SetKeyword(u"ext");
  extension.SetURL("https://ext.test/?q={searchTerms}");
  service_.Add(std::make_unique<TemplateURL>(
      extension, TemplateURL::OMNIBOX_API_EXTENSION));

  StartAndRun(u"@wiki namaste", /*keyword=*/true);
  ASSERT_EQ(provider_->matches().size(), 1u);
  const AutocompleteMatch& match = provider_->matches()[0];
  // Keyword mode starts at 1499 in place of 1299. The keyword is taken off before the conversion,
  // so the URL holds one converted word, and extra=1 is absent although it is set.
  EXPECT_EQ(match.relevance, 1499);
  EXPECT_TRUE(match.from_keyword);
  EXPECT_EQ(match.keyword, u"@wiki");
  EXPECT_EQ(match.destination_url.spec(),
            "https://wiki.test/w?search=%E0%A4%85%E0%A5%85");

  // In turn: id 3 is outside 7 to 16, the engine belongs to an extension, the rest after @wiki is
  // a URL, and no engine has the keyword. The second character, t, x, w or o, tells the texts
  // apart in a failure message.
  for (const char16_t* text : {u"@tabs namaste", u"ext namaste",
                               u"@wiki example.com", u"nosuch namaste"}) {
    StartAndRun(text, /*keyword=*/true);
    EXPECT_TRUE(provider_->matches().empty()) << static_cast<int>(text[1]);
  }

  // Outside keyword mode the command line's extra parameters are appended.
  StartAndRun(u"namaste");
  ASSERT_EQ(provider_->matches().size(), 1u);
  EXPECT_EQ(provider_->matches()[0].destination_url.spec(),
            "https://vindrel.test/search?q=%E0%A4%85%E0%A5%85&extra=1");
  // The setting belongs to the whole process and would otherwise reach the URLs of later tests.
  TemplateURLService::SetExtraSearchQueryParamsForTesting("");
}

TEST_F(TransliterationProviderTest,
       EnginesWithoutReplacementOrServiceMakeNoRequest) {
  // The URL has no {searchTerms}, so there is nowhere to put a converted query and no request is
  // made.
  TemplateURLData fixed;
  fixed.SetKeyword(u"fixed");
  fixed.SetURL("https://fixed.test/");
  service_.SetUserSelectedDefaultSearchProvider(
      service_.Add(std::make_unique<TemplateURL>(fixed)));
  StartAndRun(u"namaste");
  EXPECT_EQ(listener_.updates, 0);

  client_.service = nullptr;
  StartAndRun(u"namaste");
  EXPECT_EQ(listener_.updates, 0);
  EXPECT_TRUE(provider_->matches().empty());
}

TEST_F(TransliterationProviderTest, ClobberWhileRunningDropsTheReplyAndTheKey) {
  provider_->Start(Input(u"namaste"), false);
  // The reply can only run once this sequence runs its tasks, so Stop() always comes before it.
  // The advanced generation and the dropped weak pointers then keep it from arriving.
  provider_->Stop(AutocompleteStopReason::kClobbered);
  env_.RunUntilIdle();
  EXPECT_EQ(listener_.updates, 0);
  EXPECT_TRUE(provider_->matches().empty());

  provider_->Start(Input(u"namaste"), false);
  EXPECT_FALSE(provider_->done());
  env_.RunUntilIdle();
  EXPECT_EQ(listener_.updates, 1);
  EXPECT_EQ(provider_->matches().size(), 1u);
}

TEST_F(TransliterationProviderTest, NewerInputWins) {
  provider_->Start(Input(u"namaste"), false);
  // The first Start() makes the generation 1 and this one makes it 2, so whatever the first job
  // does, its reply is dropped and the listener is called once.
  provider_->Start(Input(u"namaste dosto"), false);
  env_.RunUntilIdle();
  EXPECT_EQ(listener_.updates, 1);
  ASSERT_EQ(provider_->matches().size(), 1u);
  EXPECT_EQ(provider_->matches()[0].contents, kHindi + u" " + kHindi);
}

TEST_F(TransliterationProviderTest, DefaultEngineChangedWhileRunning) {
  provider_->Start(Input(u"namaste"), false);
  TemplateURLData other;
  other.SetKeyword(u"other.test");
  other.SetURL("https://other.test/?q={searchTerms}");
  // The request carries the keyword vindrel.test, but the default engine is other.test when the
  // reply comes. The answer is thrown away, yet the provider still finishes with one update.
  service_.SetUserSelectedDefaultSearchProvider(
      service_.Add(std::make_unique<TemplateURL>(other)));
  env_.RunUntilIdle();
  EXPECT_EQ(listener_.updates, 1);
  EXPECT_TRUE(provider_->done());
  EXPECT_TRUE(provider_->matches().empty());
}

TEST_F(TransliterationProviderTest, DestroyedWhileRunning) {
  provider_->Start(Input(u"namaste"), false);
  // The pending reply holds a weak pointer and no reference, so this destroys the provider at
  // once; the reply then finds nothing to call.
  provider_ = nullptr;
  env_.RunUntilIdle();
  EXPECT_EQ(listener_.updates, 0);
}

}  // namespace

// A synchronous search provider standing for the platform's own.
class FixedSearchProvider : public AutocompleteProvider {
 public:
  FixedSearchProvider() : AutocompleteProvider(TYPE_SEARCH) {}
  void Start(const AutocompleteInput& input, bool) override {
    AutocompleteMatch match;
    match.provider = this;
    match.type = AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED;
    match.relevance = 1300;
    match.allowed_to_be_default_match = true;
    match.contents = input.text();
    // Given so that the controller test can see it removed from an ordinary search match.
    match.description = u"Search";
    matches_ = {match};
  }

 private:
  ~FixedSearchProvider() override = default;
};

class TransliterationInControllerTest : public TransliterationProviderTest {
 protected:
  // The controller takes ownership of its client, so it gets one of its own here, while the
  // service is the fixture's and must outlive it.
  std::unique_ptr<AutocompleteController> MakeController(int provider_types) {
    auto client = std::make_unique<TestClient>();
    client->service = &service_;
    return std::make_unique<AutocompleteController>(std::move(client),
                                                    provider_types);
  }
};

TEST_F(TransliterationInControllerTest, DefaultProviderSetCarriesTheProvider) {
  EXPECT_TRUE(DefaultOmniboxProviders() &
              AutocompleteProvider::TYPE_TRANSLITERATION);
  std::unique_ptr<AutocompleteController> with =
      MakeController(DefaultOmniboxProviders());
  ASSERT_EQ(with->providers().size(), 1u);
  EXPECT_EQ(with->providers()[0]->type(),
            AutocompleteProvider::TYPE_TRANSLITERATION);
  EXPECT_TRUE(
      MakeController(AutocompleteProvider::TYPE_SEARCH)->providers().empty());
}

TEST_F(TransliterationInControllerTest, ResultKeepsOnlyTheLanguageName) {
  std::unique_ptr<AutocompleteController> controller =
      MakeController(DefaultOmniboxProviders());
  controller->AddProviderForTesting(
      base::MakeRefCounted<FixedSearchProvider>());
  controller->Start(Input(u"namaste"));
  env_.RunUntilIdle();
  ASSERT_TRUE(controller->done());

  const AutocompleteResult& result = controller->result();
  // The order follows relevance: 1300 for the typed text, then 1299 for the converted one. The
  // ordinary search match loses its description, while the other keeps its language name.
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result.match_at(0).contents, u"namaste");
  EXPECT_TRUE(result.match_at(0).description.empty());
  EXPECT_EQ(result.match_at(1).contents, kHindi);
  EXPECT_EQ(result.match_at(1).description,
            u"\u0939\u093F\u0928\u094D\u0926\u0940");
  EXPECT_EQ(result.default_match(), &result.match_at(0));

  std::vector<searchbox::mojom::AutocompleteMatch> records =
      SearchboxHandler::CreateAutocompleteMatches(result);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(records[0].is_transliteration);
  EXPECT_TRUE(records[1].is_transliteration);
  EXPECT_TRUE(records[1].is_search_type);
}

TEST_F(TransliterationInControllerTest, MarkNeedsTheLanguageName) {
  AutocompleteMatch match;
  match.type = AutocompleteMatchType::SEARCH_SUGGEST;
  match.RecordAdditionalInfo(kTransliterationLanguageInfoKey, "hi");
  // Neither part is enough alone: the entry without a description fails here, and a description
  // without the entry fails at the end.
  EXPECT_FALSE(IsTransliterationMatch(match));
  match.description = u"\u0939\u093F\u0928\u094D\u0926\u0940";
  EXPECT_TRUE(IsTransliterationMatch(match));
  match.additional_info.clear();
  EXPECT_FALSE(IsTransliterationMatch(match));
}
