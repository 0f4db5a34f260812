// Stand-in for the platform's AutocompleteMatchType and the suggest types of
// its suggest protocol.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_TYPE_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_TYPE_H_

struct AutocompleteMatchType {
  enum Type {
    URL_WHAT_YOU_TYPED = 0,
    HISTORY_URL = 1,
    HISTORY_TITLE = 2,
    HISTORY_BODY = 3,
    HISTORY_KEYWORD = 4,
    NAVSUGGEST = 5,
    SEARCH_WHAT_YOU_TYPED = 6,
    SEARCH_HISTORY = 7,
    SEARCH_SUGGEST = 8,
  };
};

namespace omnibox {

// Values of the suggest protocol's suggestion type; other values are carried as
// they come.
enum SuggestType : int { TYPE_QUERY = 0 };

}  // namespace omnibox

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_TYPE_H_
