/*
 * Checks the search engine data twice: first as plain tables, then through a profile's search
 * engine service. The table tests compare ids, names, keywords and URL templates with literal
 * values, so an accidental edit fails. The profile tests load the service, split typed text such
 * as "wiki taj mahal" into keyword and search terms, and compare the final URL. That second path
 * also covers what the tables cannot show: escaping of the terms and the choice of the Wikipedia
 * language from the script and the language preferences.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/search_engines/welm_prepopulated_engines.h"
#include "chrome/browser/search_engines/welm_search_engines_startup.h"
#include "chrome/browser/search_engines/welm_search_test_profile.h"
#include "chrome/browser/search_engines/welm_starter_pack_engines.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/base_search_provider.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "gtest/gtest.h"

namespace {

namespace TPD = TemplateURLPrepopulateData;

TEST(WelmPrepopulatedEnginesTest, VindrelRecord) {
  const TPD::PrepopulatedEngine& engine = welm::vindrel;
  EXPECT_EQ(std::u16string(engine.name), u"Vindrel");
  EXPECT_EQ(std::u16string(engine.keyword), u"vindrel.com");
  EXPECT_STREQ(engine.favicon_url, "https://vindrel.com/apple-touch-icon.png");
  EXPECT_STREQ(engine.search_url, "https://vindrel.com/search?q={searchTerms}");
  EXPECT_STREQ(engine.encoding, "UTF-8");
  EXPECT_STREQ(
      engine.suggest_url,
      "https://suggest.vindrel.com/suggest/opensearch?q={searchTerms}");
  EXPECT_STREQ(engine.new_tab_url, "https://vindrel.com/");
  EXPECT_EQ(engine.type, TPD::SEARCH_ENGINE_OTHER);
  // Compared with the number itself and not with kVindrelPrepopulateId, so changing the constant
  // fails here.
  EXPECT_EQ(engine.id, 117);
}

TEST(WelmPrepopulatedEnginesTest, EveryCountryGetsTheDefaultList) {
  // "ZZ" is the one code in the table. The others, including an empty and a made-up one, must fall
  // back to the same engines in the same order.
  for (const char* country : {"ZZ", "IN", "US", "DE", "", "xx"}) {
    std::vector<std::u16string> names;
    for (const TPD::PrepopulatedEngine* engine :
         welm::GetPrepopulatedEngines(country)) {
      names.push_back(engine->name);
    }
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"Vindrel", u"DuckDuckGo", u"Google",
                                           u"Microsoft Bing", u"Brave"}))
        << country;
  }
  std::set<int> all_ids;
  for (const TPD::PrepopulatedEngine* engine :
       welm::GetAllPrepopulatedEngines()) {
    // insert() returns false in second for an id already present, so two engines sharing an id
    // fail with that id in the message.
    EXPECT_TRUE(all_ids.insert(engine->id).second) << engine->id;
  }
  EXPECT_TRUE(all_ids.contains(welm::kVindrelPrepopulateId));
}

struct ShortcutRow {
  int id;
  std::u16string name;
  std::u16string keyword;
  std::string search_url;
  std::string destination_url;
};

TEST(WelmStarterPackEnginesTest, PlatformRowsThenTenShortcuts) {
  const std::vector<ShortcutRow> expected = {
      {7, u"Wikipedia", u"wiki",
       "https://www.wikipedia.org/search-redirect.php?family=wikipedia"
       "&language={welm:wikiLang}&search={searchTerms}",
       "https://www.wikipedia.org/"},
      {8, u"OpenStreetMap", u"maps",
       "https://www.openstreetmap.org/search?query={searchTerms}",
       "https://www.openstreetmap.org/"},
      {9, u"india.gov.in", u"gov",
       "https://www.india.gov.in/search?search={searchTerms}",
       "https://www.india.gov.in/"},
      {10, u"IRCTC", u"irctc",
       "https://www.irctc.co.in/nget/train-search#{searchTerms}",
       "https://www.irctc.co.in/nget/train-search"},
      {11, u"Indian Kanoon", u"kanoon",
       "https://indiankanoon.org/search/?formInput={searchTerms}",
       "https://indiankanoon.org/"},
      {12, u"YouTube", u"yt",
       "https://www.youtube.com/results?search_query={searchTerms}",
       "https://www.youtube.com/"},
      {13, u"Wiktionary", u"dict",
       "https://en.wiktionary.org/w/index.php?search={searchTerms}",
       "https://en.wiktionary.org/"},
      {14, u"Internet Archive", u"archive",
       "https://archive.org/search?query={searchTerms}",
       "https://archive.org/"},
      {15, u"Flipkart", u"flipkart",
       "https://www.flipkart.com/search?q={searchTerms}",
       "https://www.flipkart.com/"},
      {16, u"Amazon India", u"amazon",
       "https://www.amazon.in/s?k={searchTerms}", "https://www.amazon.in/"},
  };
  const auto engines = welm::GetStarterPackEngines();
  // Stops the test on a wrong count, because the loop below indexes without a bounds check. Three
  // platform rows and ten shortcuts make 13.
  ASSERT_EQ(engines.size(), 3 + expected.size());
  EXPECT_EQ(engines[0]->id, TemplateURLStarterPackData::kBookmarks);
  EXPECT_EQ(engines[1]->id, TemplateURLStarterPackData::kHistory);
  EXPECT_EQ(engines[2]->id, TemplateURLStarterPackData::kTabs);
  for (size_t i = 0; i < expected.size(); ++i) {
    // The shortcuts follow the three platform rows, so expected[0], Wikipedia with id 7, is
    // compared with engines[3].
    const auto* engine = engines[3 + i];
    const ShortcutRow& row = expected[i];
    EXPECT_EQ(engine->id, row.id);
    EXPECT_EQ(std::u16string(engine->name), row.name);
    EXPECT_EQ(std::u16string(engine->keyword), row.keyword);
    EXPECT_EQ(std::string(engine->search_url), row.search_url);
    EXPECT_EQ(std::string(engine->destination_url), row.destination_url);
    // The lookup by id has to agree with the row's own destination URL.
    EXPECT_EQ(welm::GetDestinationUrlForStarterPackID(row.id),
              row.destination_url);
  }
  EXPECT_EQ(welm::GetDestinationUrlForStarterPackID(99), "");
}

// A profile's search-engine service as the browser builds it.
class WelmSearchEnginesProfileTest : public testing::Test {
 protected:
  // profile_ points into test_profile_, which is declared earlier and so is already built. Load()
  // is followed by RunUntilIdle() so that the engines are in place before a test looks one up.
  WelmSearchEnginesProfileTest() : profile_(test_profile_.profile.get()) {
    service_ = TemplateURLServiceFactory::GetForProfile(profile_);
    service_->Load();
    task_environment_.RunUntilIdle();
  }
  ~WelmSearchEnginesProfileTest() override {
    // Runs in the destructor body, while the task environment and the profile still exist, so the
    // services are shut down before what they depend on goes away.
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_);
  }

  // What the omnibox opens for `text` typed with a keyword.
  std::string KeywordSearch(const std::u16string& text,
                            const std::string& language_preferences) {
    // The lookup takes the input by pointer and removes the keyword from it. For "wiki taj mahal",
    // input.text() is "taj mahal" afterwards, so the search arguments must be built after the
    // call.
    AutocompleteInput input(text, schemes_);
    const TemplateURL* engine =
        service_->GetSubstitutingTemplateURLForInput(&input);
    if (!engine) {
      // A readable marker, so a failed lookup shows up in the comparison instead of dereferencing
      // null.
      return "no keyword";
    }
    TemplateURLRef::SearchTermsArgs args(input.text());
    args.language_preferences = language_preferences;
    return engine->url_ref().ReplaceSearchTerms(args,
                                                service_->search_terms_data());
  }

  // Reports no known type for any scheme, so parsing the typed text does not depend on which
  // schemes the browser handles.
  class NoSchemes : public AutocompleteSchemeClassifier {
   public:
    metrics::OmniboxInputType GetInputTypeForScheme(
        const std::string&) const override {
      return metrics::OmniboxInputType::EMPTY;
    }
  };

  base::test::TaskEnvironment task_environment_;
  NoSchemes schemes_;
  WelmSearchTestProfile test_profile_;
  raw_ptr<Profile> profile_;
  raw_ptr<TemplateURLService> service_;
};

TEST_F(WelmSearchEnginesProfileTest, VindrelIsTheDefaultAndItsHomeTheNewTab) {
  const TemplateURL* engine = service_->GetDefaultSearchProvider();
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->prepopulate_id(), welm::kVindrelPrepopulateId);
  // The service must hand out the suggest URL as a template, with its placeholder not yet
  // replaced.
  EXPECT_EQ(engine->suggestions_url(),
            "https://suggest.vindrel.com/suggest/opensearch?q={searchTerms}");
  EXPECT_EQ(profile_->GetPrefs()->GetString("newtab_page_location_override"),
            "https://vindrel.com/");
  EXPECT_TRUE(profile_->GetPrefs()->GetBoolean("search.suggest_enabled"));
}

TEST_F(WelmSearchEnginesProfileTest, WikiShortcutFollowsTheQueryScript) {
  // The script of the query outweighs the preferences: Latin text goes to the English Wikipedia
  // although only Hindi is preferred.
  EXPECT_EQ(KeywordSearch(u"wiki taj mahal", "hi"),
            "https://www.wikipedia.org/search-redirect.php?family=wikipedia"
            "&language=en&search=taj+mahal");
  // Devanagari text with no preferences falls back to Hindi. The terms are escaped as UTF-8 bytes,
  // so U+0928 becomes %E0%A4%A8.
  EXPECT_EQ(KeywordSearch(u"wiki \u0928\u092E\u0938\u094D\u0924\u0947", ""),
            "https://www.wikipedia.org/search-redirect.php?family=wikipedia"
            "&language=hi&search=%E0%A4%A8%E0%A4%AE%E0%A4%B8%E0%A5%8D%E0%A4%A4"
            "%E0%A5%87");
  // English is listed first but is not written in Devanagari, so Marathi is chosen. The upper-case
  // keyword also shows that keywords match regardless of case.
  EXPECT_EQ(KeywordSearch(u"WIKI \u0928\u092E", "en,mr"),
            "https://www.wikipedia.org/search-redirect.php?family=wikipedia"
            "&language=mr&search=%E0%A4%A8%E0%A4%AE");
  const TemplateURL* wiki = service_->GetTemplateURLForKeyword(u"wiki");
  ASSERT_TRUE(wiki);
  EXPECT_EQ(welm::GetDestinationUrlForStarterPackID(wiki->starter_pack_id()),
            "https://www.wikipedia.org/");
}

TEST_F(WelmSearchEnginesProfileTest, ShortcutsExpand) {
  // The terms land in the URL's fragment here, so the space becomes %20. In a query string, as in
  // the next check, it becomes a plus sign.
  EXPECT_EQ(KeywordSearch(u"irctc new delhi", ""),
            "https://www.irctc.co.in/nget/train-search#new%20delhi");
  EXPECT_EQ(KeywordSearch(u"amazon usb cable", ""),
            "https://www.amazon.in/s?k=usb+cable");
  // The ampersand has to be escaped, or it would end the search_query parameter after "a".
  EXPECT_EQ(KeywordSearch(u"yt a&b", ""),
            "https://www.youtube.com/results?search_query=a%26b");
  EXPECT_EQ(KeywordSearch(u"@history india", ""), "chrome://history/?q=india");
  // Every row must be reachable by its keyword in the loaded service, carry the same id and have a
  // search URL that accepts terms.
  for (const auto* engine : welm::GetStarterPackEngines()) {
    const TemplateURL* added =
        service_->GetTemplateURLForKeyword(engine->keyword);
    ASSERT_TRUE(added) << engine->id;
    EXPECT_EQ(added->starter_pack_id(), engine->id);
    EXPECT_TRUE(
        added->url_ref().SupportsReplacement(service_->search_terms_data()));
  }
}

// The transliteration provider puts its target language before the user's
// list, so a Marathi suggestion searches the Marathi Wikipedia.
TEST_F(WelmSearchEnginesProfileTest, TransliteratedSuggestionCarriesLanguage) {
  AutocompleteInput input(u"wiki namaskar", schemes_);
  // Also strips the keyword, so the later uses of input see only "namaskar".
  const TemplateURL* wiki =
      service_->GetSubstitutingTemplateURLForInput(&input);
  ASSERT_TRUE(wiki);
  // The same word in Devanagari, standing for what a transliteration provider would suggest.
  const std::u16string marathi = u"\u0928\u092E\u0938\u094D\u0915\u093E\u0930";
  SearchSuggestionParser::SuggestResult suggestion(
      marathi, AutocompleteMatchType::SEARCH_SUGGEST, omnibox::TYPE_QUERY, {},
      marathi, std::u16string(), std::u16string(), std::string(),
      /*from_keyword=*/true, 1000, false, false, false, input.text());
  const std::string accept_languages = "hi,mr,en-IN";
  AutocompleteMatch match = BaseSearchProvider::CreateSearchSuggestion(
      nullptr, input, /*in_keyword_mode=*/true, suggestion, wiki,
      service_->search_terms_data(), -1, false, "mr," + accept_languages);
  // The trailing ampersand makes this match the complete parameter value and not just the start of
  // a longer one.
  EXPECT_NE(match.destination_url.spec().find("language=mr&"),
            std::string::npos);
  ASSERT_TRUE(match.search_terms_args);
  // "mr," in front of "hi,mr,en-IN" gives "mr,hi,mr,en-IN". The list is passed on unchanged, with
  // the second "mr" kept, and the first language that fits the script decides.
  EXPECT_EQ(match.search_terms_args->language_preferences, "mr,hi,mr,en-IN");
  // With the user's list alone, Hindi comes first.
  match = BaseSearchProvider::CreateSearchSuggestion(
      nullptr, input, true, suggestion, wiki, service_->search_terms_data(), -1,
      false, accept_languages);
  EXPECT_NE(match.destination_url.spec().find("language=hi&"),
            std::string::npos);
}

}  // namespace
