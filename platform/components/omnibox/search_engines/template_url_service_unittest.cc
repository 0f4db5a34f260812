/*
 * Exercises the service and the URL expansion of its engines. The synchronous tests use the
 * default constructor, whose Load() finishes before it returns. The asynchronous ones pass
 * search-terms data, which makes Load() post a task, so they create a TaskEnvironment and run it
 * until idle. The expansion tests take an engine from Add() and compare the complete URL, escaping
 * included.
 */
#include "components/omnibox/search_engines/template_url_service.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback_list.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "gtest/gtest.h"

namespace {

// AutocompleteInput is built with a scheme classifier; this one gives the same answer for every
// scheme, so no scheme affects the tests.
class NoSchemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(
      const std::string&) const override {
    return metrics::OmniboxInputType::EMPTY;
  }
};

// The engine belongs to no service until Add() takes it over; the tests then keep the raw pointer
// that Add() returns.
std::unique_ptr<TemplateURL> Engine(const std::u16string& keyword,
                                    const std::string& url) {
  TemplateURLData data;
  data.SetKeyword(keyword);
  data.SetURL(url);
  return std::make_unique<TemplateURL>(data);
}

TEST(TemplateURLServiceTest, DefaultBeforeAndAfterLoad) {
  TemplateURLService service;
  const TemplateURL* initial =
      service.Add(Engine(u"a", "https://a.test/?q={searchTerms}"));
  const TemplateURL* chosen =
      service.Add(Engine(u"b", "https://b.test/?q={searchTerms}"));
  EXPECT_FALSE(service.Add(Engine(u"A", "https://c.test/")));  // keyword taken
  service.set_initial_default_search_provider(initial);
  // Made before Load(), this choice is stored but stays hidden: the getter returns the initial
  // default until loading is done.
  service.SetUserSelectedDefaultSearchProvider(chosen);
  EXPECT_EQ(service.GetDefaultSearchProvider(), initial);
  service.Load();
  EXPECT_EQ(service.GetDefaultSearchProvider(), chosen);
}

TEST(TemplateURLServiceTest, KeywordAtTheStartIsStripped) {
  TemplateURLService service;
  const TemplateURL* wiki =
      service.Add(Engine(u"w", "https://w.test/?s={searchTerms}"));
  NoSchemes schemes;
  // The capital W checks case-insensitive matching, and the double space checks that the whole gap
  // is removed.
  AutocompleteInput input(u"W  namaste dosto", schemes);
  EXPECT_EQ(service.GetSubstitutingTemplateURLForInput(&input), wiki);
  EXPECT_EQ(input.text(), u"namaste dosto");
  AutocompleteInput bare(u"w", schemes);  // a keyword alone is not keyword mode
  EXPECT_FALSE(service.GetSubstitutingTemplateURLForInput(&bare));
  AutocompleteInput other(u"x namaste", schemes);
  EXPECT_FALSE(service.GetSubstitutingTemplateURLForInput(&other));
  EXPECT_EQ(other.text(), u"x namaste");
}

TEST(TemplateURLServiceTest, ReplacementAndExtraParams) {
  TemplateURLService service;
  const TemplateURL* engine =
      service.Add(Engine(u"e", "https://e.test/s?q={searchTerms}"));
  const TemplateURL* fixed = service.Add(Engine(u"f", "https://f.test/"));
  EXPECT_TRUE(
      engine->url_ref().SupportsReplacement(service.search_terms_data()));
  EXPECT_FALSE(
      fixed->url_ref().SupportsReplacement(service.search_terms_data()));
  // U+0928 is E0 A4 A8 in UTF-8, hence %E0%A4%A8. The space turns into "+", and "&" into %26 so
  // that it cannot start a new parameter.
  TemplateURLRef::SearchTermsArgs args(u"\u0928 a&b");
  EXPECT_EQ(
      engine->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://e.test/s?q=%E0%A4%A8+a%26b");
  // This value is shared by the whole process and outlives the service, so it would leak into
  // later tests unless reset.
  TemplateURLService::SetExtraSearchQueryParamsForTesting("x=1");
  // The extra parameters are added on request only. This URL already has a query, so they are
  // joined with "&".
  args.append_extra_query_params_from_command_line = true;
  EXPECT_EQ(
      engine->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://e.test/s?q=%E0%A4%A8+a%26b&x=1");
  TemplateURLService::SetExtraSearchQueryParamsForTesting("");
}

}  // namespace

namespace {

// Counts change notices, so a test can tell a single notice from a repeated one.
class RecordingObserver : public TemplateURLServiceObserver {
 public:
  void OnTemplateURLServiceChanged() override { ++changes; }
  void OnTemplateURLServiceShuttingDown() override { shut_down = true; }
  int changes = 0;
  bool shut_down = false;
};

// Returns both arguments joined by "|", so the expanded URL shows exactly what was passed in.
class WikiSearchTermsData : public SearchTermsData {
 public:
  std::string GetWikiLanguageForQuery(
      const std::u16string& query,
      const std::string& language_preferences) const override {
    return language_preferences + "|" + base::UTF16ToUTF8(query);
  }
};

TEST(TemplateURLServiceAsyncTest, LoadsInATaskThenTellsCallbacksAndObservers) {
  // Has to exist before Load(), which posts to the current sequence's default task runner.
  base::test::TaskEnvironment task_environment;
  TemplateURLService service(std::make_unique<SearchTermsData>());
  const TemplateURL* initial =
      service.Add(Engine(u"a", "https://a.test/?q={searchTerms}"));
  service.set_initial_default_search_provider(initial);
  RecordingObserver observer;
  service.AddObserver(&observer);
  std::vector<std::string> order;
  // The subscription must stay in scope: destroying it would unregister the callback before the
  // task runs.
  base::CallbackListSubscription subscription =
      service.RegisterOnLoadedCallback(base::BindLambdaForTesting([&] {
        order.push_back("loaded");
        // Still 0 because loaded callbacks run before observers are notified.
        EXPECT_EQ(observer.changes, 0);
      }));
  service.Load();
  // The repeated call must have no effect; the single "loaded" entry and the single change below
  // confirm it.
  service.Load();
  EXPECT_FALSE(service.loaded());
  EXPECT_EQ(service.GetDefaultSearchProvider(), initial);
  task_environment.RunUntilIdle();
  EXPECT_TRUE(service.loaded());
  EXPECT_EQ(order, std::vector<std::string>{"loaded"});
  // The engine added before loading caused no notice of its own; the one counted here comes from
  // OnLoaded().
  EXPECT_EQ(observer.changes, 1);
  // A fresh profile keeps the initial default.
  EXPECT_EQ(service.GetDefaultSearchProvider(), initial);

  const TemplateURL* other =
      service.Add(Engine(u"b", "https://b.test/?q={searchTerms}"));
  EXPECT_EQ(observer.changes, 2);
  service.SetUserSelectedDefaultSearchProvider(other);
  service.SetUserSelectedDefaultSearchProvider(other);  // no change
  EXPECT_EQ(observer.changes, 3);
  // Shutdown() notifies observers but does not unregister them. The observer is declared after the
  // service and so is destroyed first, which is why it is removed explicitly.
  service.Shutdown();
  EXPECT_TRUE(observer.shut_down);
  service.RemoveObserver(&observer);
}

TEST(TemplateURLServiceAsyncTest, DestroyedBeforeLoadingFinishes) {
  base::test::TaskEnvironment task_environment;
  auto service =
      std::make_unique<TemplateURLService>(std::make_unique<SearchTermsData>());
  service->Load();
  // The posted task is still queued here. It holds a weak pointer, so running it must do nothing;
  // the test passes by not touching the destroyed service.
  service.reset();
  task_environment.RunUntilIdle();
}

TEST(TemplateURLRefTest, ParametersAreExpandedOnce) {
  TemplateURLService service(std::make_unique<WikiSearchTermsData>());
  const TemplateURL* wiki = service.Add(Engine(
      u"w",
      "https://w.test/s?l={welm:wikiLang}&q={searchTerms}&x={unknown}&h={"
      "language}"));
  // The query itself contains a placeholder, so a second round of expansion would show up in the
  // result.
  TemplateURLRef::SearchTermsArgs args(u"{searchTerms} a");
  args.language_preferences = "mr,hi";
  // Expanded values are escaped and never parsed again; unknown parameters
  // stay as written.
  EXPECT_EQ(
      wiki->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://w.test/s?l=mr%2Chi%7C%7BsearchTerms%7D+a"
      "&q=%7BsearchTerms%7D+a&x={unknown}&h=en-US");
  // With the stock SearchTermsData the wiki language comes out as "en", although args still
  // carries "mr,hi".
  TemplateURLService plain;
  const TemplateURL* plain_wiki = plain.Add(
      Engine(u"w", "https://w.test/?l={welm:wikiLang}&q={searchTerms}"));
  EXPECT_EQ(
      plain_wiki->url_ref().ReplaceSearchTerms(args, plain.search_terms_data()),
      "https://w.test/?l=en&q=%7BsearchTerms%7D+a");
}

TEST(TemplateURLRefTest, TermsInTheFragment) {
  TemplateURLService service;
  const TemplateURL* engine =
      service.Add(Engine(u"f", "https://f.test/train#{searchTerms}"));
  // In a fragment the space is written as %20, whereas in a query it is "+".
  TemplateURLRef::SearchTermsArgs args(u"new delhi");
  EXPECT_EQ(
      engine->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://f.test/train#new%20delhi");
  // Extra query parameters go before the fragment.
  TemplateURLService::SetExtraSearchQueryParamsForTesting("x=1");
  // The URL has no query yet, so the extra parameters are introduced by "?" instead of "&".
  args.append_extra_query_params_from_command_line = true;
  EXPECT_EQ(
      engine->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://f.test/train?x=1#new%20delhi");
  TemplateURLService::SetExtraSearchQueryParamsForTesting("");
}

}  // namespace
