// Stand-in for the platform's BaseSearchProvider match builder: turns a search
// suggestion into an omnibox match that searches the engine for it.
#ifndef COMPONENTS_OMNIBOX_BROWSER_BASE_SEARCH_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_BASE_SEARCH_PROVIDER_H_

#include <string>

#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/search_suggestion_parser.h"

class AutocompleteInput;
class AutocompleteProvider;
class SearchTermsData;
class TemplateURL;

class BaseSearchProvider {
 public:
  // `language_preferences` is stored in the match's search-terms arguments (an
  // accept-languages style list; empty for builders that have none).
  static AutocompleteMatch CreateSearchSuggestion(
      AutocompleteProvider* autocomplete_provider,
      const AutocompleteInput& input,
      bool in_keyword_mode,
      const SearchSuggestionParser::SuggestResult& suggestion,
      const TemplateURL* template_url,
      const SearchTermsData& search_terms_data,
      int accepted_suggestion,
      bool append_extra_query_params_from_command_line,
      const std::string& language_preferences);
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_BASE_SEARCH_PROVIDER_H_
