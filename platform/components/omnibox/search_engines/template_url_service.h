// Stand-in for the platform's TemplateURLService: a profile's search engines,
// the default one, and keyword lookups. Lives on the UI sequence.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "components/omnibox/search_engines/search_terms_data.h"
#include "components/omnibox/search_engines/template_url.h"

class AutocompleteInput;

class TemplateURLService {
 public:
  TemplateURLService();
  TemplateURLService(const TemplateURLService&) = delete;
  TemplateURLService& operator=(const TemplateURLService&) = delete;
  ~TemplateURLService();

  // Adds an engine; its keyword must not be taken. Returns it, or null.
  TemplateURL* Add(std::unique_ptr<TemplateURL> template_url);
  void Remove(const TemplateURL* template_url);

  // The default engine: the user's choice once loaded, the initial default
  // before.
  const TemplateURL* GetDefaultSearchProvider() const;
  void SetUserSelectedDefaultSearchProvider(const TemplateURL* url);
  void set_initial_default_search_provider(const TemplateURL* url) {
    initial_default_ = url;
  }

  bool loaded() const { return loaded_; }
  void Load() { loaded_ = true; }

  // Case-insensitive keyword lookup.
  TemplateURL* GetTemplateURLForKeyword(const std::u16string& keyword);

  // The engine whose keyword is the first word of `input`'s text, followed by
  // white space; the keyword and that white space are removed from the input.
  // Null (input unchanged) otherwise.
  const TemplateURL* GetSubstitutingTemplateURLForInput(
      AutocompleteInput* input);

  const SearchTermsData& search_terms_data() const {
    return search_terms_data_;
  }

  // The value of the "extra-search-query-params" switch, appended to search
  // URLs on request.
  static std::string GetExtraSearchQueryParams();
  static void SetExtraSearchQueryParamsForTesting(const std::string& params);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::vector<std::unique_ptr<TemplateURL>> template_urls_;
  const TemplateURL* default_ = nullptr;
  const TemplateURL* initial_default_ = nullptr;
  bool loaded_ = false;
  SearchTermsData search_terms_data_;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
