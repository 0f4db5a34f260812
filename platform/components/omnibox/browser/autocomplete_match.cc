/*
 * Implements a match's copying, its string-to-string notes and its search-type test.
 */
#include "components/omnibox/browser/autocomplete_match.h"

AutocompleteMatch::AutocompleteMatch() = default;
AutocompleteMatch::AutocompleteMatch(const AutocompleteMatch&) = default;
AutocompleteMatch& AutocompleteMatch::operator=(const AutocompleteMatch&) =
    default;
AutocompleteMatch::~AutocompleteMatch() = default;

void AutocompleteMatch::RecordAdditionalInfo(const std::string& property,
                                             const std::string& value) {
  // Inserts or overwrites, so the last value recorded for a property wins.
  additional_info[property] = value;
}

std::string AutocompleteMatch::GetAdditionalInfo(
    const std::string& property) const {
  // find() adds no entry for a missing key. A missing property and one stored as empty read the
  // same.
  auto it = additional_info.find(property);
  return it == additional_info.end() ? std::string() : it->second;
}

// static
bool AutocompleteMatch::IsSearchType(AutocompleteMatchType::Type type) {
  // NAVSUGGEST and the HISTORY_* types give false.
  return type == AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED ||
         type == AutocompleteMatchType::SEARCH_HISTORY ||
         type == AutocompleteMatchType::SEARCH_SUGGEST;
}
