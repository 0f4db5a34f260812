#include "components/omnibox/search_engines/template_url_service.h"

#include <memory>

#include "components/omnibox/browser/autocomplete_input.h"
#include "gtest/gtest.h"

namespace {

class NoSchemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(
      const std::string&) const override {
    return metrics::OmniboxInputType::EMPTY;
  }
};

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
  TemplateURLRef::SearchTermsArgs args(u"\u0928 a&b");
  EXPECT_EQ(
      engine->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://e.test/s?q=%E0%A4%A8+a%26b");
  TemplateURLService::SetExtraSearchQueryParamsForTesting("x=1");
  args.append_extra_query_params_from_command_line = true;
  EXPECT_EQ(
      engine->url_ref().ReplaceSearchTerms(args, service.search_terms_data()),
      "https://e.test/s?q=%E0%A4%A8+a%26b&x=1");
  TemplateURLService::SetExtraSearchQueryParamsForTesting("");
}

}  // namespace
