// Stand-in for the platform's SearchTermsData: values that search URL templates
// may refer to.
#ifndef COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_
#define COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_

#include <string>

class SearchTermsData {
 public:
  SearchTermsData() = default;
  virtual ~SearchTermsData() = default;

  // The application locale, for "{language}".
  virtual std::string GetApplicationLocale() const { return "en-US"; }
};

#endif  // COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_
