/*
 * Copies each match of a result into the record sent to the popup page.
 */
#include "components/omnibox/browser/searchbox.h"

#include "components/omnibox/browser/autocomplete_controller.h"

std::vector<searchbox::mojom::AutocompleteMatch>
SearchboxHandler::CreateAutocompleteMatches(const AutocompleteResult& result) {
  std::vector<searchbox::mojom::AutocompleteMatch> records;
  records.reserve(result.size());
  // Keeps the result's order and skips nothing, so record i describes match i.
  for (const ::AutocompleteMatch& match : result) {
    searchbox::mojom::AutocompleteMatch record;
    record.allowed_to_be_default_match = match.allowed_to_be_default_match;
    record.contents = match.contents;
    record.description = match.description;
    record.destination_url = match.destination_url;
    record.fill_into_edit = match.fill_into_edit;
    record.inline_autocompletion = match.inline_autocompletion;
    // The record carries no match type, only this yes or no, so the page can't tell history
    // searches from suggested ones.
    record.is_search_type = ::AutocompleteMatch::IsSearchType(match.type);
    record.relevance = match.relevance;
    record.is_transliteration = IsTransliterationMatch(match);
    records.push_back(std::move(record));
  }
  return records;
}
