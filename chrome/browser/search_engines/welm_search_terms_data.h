// The browser's search-terms data: the values of URL-template parameters that
// only the browser layer knows. Owned by the profile's TemplateURLService; UI
// thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_TERMS_DATA_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_TERMS_DATA_H_

#include <string>

#include "components/omnibox/search_engines/search_terms_data.h"

class WelmSearchTermsData : public SearchTermsData {
 public:
  WelmSearchTermsData();
  ~WelmSearchTermsData() override;

  // SearchTermsData:
  std::string GetWikiLanguageForQuery(
      const std::u16string& query,
      const std::string& language_preferences) const override;
};

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_TERMS_DATA_H_
