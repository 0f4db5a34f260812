// Stand-in for the platform's SearchTermsData: values that search URL templates
// may refer to.
#ifndef COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_
#define COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_

#include <string>

// The browser layer subclasses it with the values only it knows.
class SearchTermsData {
 public:
  SearchTermsData() = default;
  virtual ~SearchTermsData() = default;

  // The application locale, for "{language}".
  virtual std::string GetApplicationLocale() const { return "en-US"; }

  // The Wikipedia language for "{welm:wikiLang}", from the query and an
  // accept-languages style list. Without the browser's script rule, English.
  virtual std::string GetWikiLanguageForQuery(
      const std::u16string& query,
      const std::string& language_preferences) const {
    return "en";
  }
};

#endif  // COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_
