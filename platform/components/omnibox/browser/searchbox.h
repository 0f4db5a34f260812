// Stand-in for the platform's search-box interface to the web-based omnibox
// popup: the match record the popup page receives and the handler step that
// builds those records from a result.
#ifndef COMPONENTS_OMNIBOX_BROWSER_SEARCHBOX_H_
#define COMPONENTS_OMNIBOX_BROWSER_SEARCHBOX_H_

#include <string>
#include <vector>

#include "url/gurl.h"

class AutocompleteResult;
struct AutocompleteMatch;

namespace searchbox::mojom {

struct AutocompleteMatch {
  bool allowed_to_be_default_match = false;
  std::u16string contents;
  std::u16string description;
  GURL destination_url;
  std::u16string fill_into_edit;
  std::u16string inline_autocompletion;
  bool is_search_type = false;
  int relevance = 0;
  // Welm: the match is an Indic-script suggestion of the transliteration
  // provider.
  bool is_transliteration = false;
};

}  // namespace searchbox::mojom

class SearchboxHandler {
 public:
  static std::vector<searchbox::mojom::AutocompleteMatch>
  CreateAutocompleteMatches(const AutocompleteResult& result);
};

// Whether the popup marks `match` as a transliteration. Defined with the
// additions.
bool IsTransliterationMatch(const ::AutocompleteMatch& match);

#endif  // COMPONENTS_OMNIBOX_BROWSER_SEARCHBOX_H_
