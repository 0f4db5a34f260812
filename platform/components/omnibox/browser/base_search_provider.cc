/*
 * Builds an omnibox match from a search suggestion in two stages. Display and ranking fields are
 * copied first; the keyword, edit text, inline completion and destination URL follow only when
 * there is an engine.
 */
#include "components/omnibox/browser/base_search_provider.h"

#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/search_engines/template_url.h"

// static
AutocompleteMatch BaseSearchProvider::CreateSearchSuggestion(
    AutocompleteProvider* autocomplete_provider,
    const AutocompleteInput& input,
    bool in_keyword_mode,
    const SearchSuggestionParser::SuggestResult& suggestion,
    const TemplateURL* template_url,
    const SearchTermsData& search_terms_data,
    int accepted_suggestion,
    bool append_extra_query_params_from_command_line,
    const std::string& language_preferences) {
  AutocompleteMatch match;
  match.provider = autocomplete_provider;
  match.relevance = suggestion.relevance();
  match.type = suggestion.type();
  match.suggest_type = suggestion.suggest_type();
  match.subtypes = suggestion.subtypes();
  match.contents =
      suggestion.match_contents_prefix() + suggestion.match_contents();
  match.description = suggestion.annotation();
  match.from_keyword = suggestion.from_keyword();
  // Without an engine the match has no keyword, edit text or URL and can't be the default match.
  if (!template_url) {
    return match;
  }
  match.keyword = template_url->keyword();
  // In keyword mode the edit text keeps the keyword in front: "bing.com" and "cats" give "bing.com
  // cats".
  match.fill_into_edit =
      in_keyword_mode ? template_url->keyword() + u" " + suggestion.suggestion()
                      : suggestion.suggestion();
  // The input's prefix of the suggestion may be completed inline.
  const std::u16string& typed = suggestion.input_text();
  // Needs a case-sensitive prefix strictly shorter than the suggestion. Typed "wea" with "weather"
  // leaves "ther"; "Wea" or the full "weather" completes nothing.
  if (!input.prevent_inline_autocomplete() && !typed.empty() &&
      suggestion.suggestion().size() > typed.size() &&
      suggestion.suggestion().compare(0, typed.size(), typed) == 0) {
    match.inline_autocompletion = suggestion.suggestion().substr(typed.size());
    match.allowed_to_be_default_match = true;
  }
  TemplateURLRef::SearchTermsArgs args(suggestion.suggestion());
  args.original_query = input.text();
  args.accepted_suggestion = accepted_suggestion;
  args.append_extra_query_params_from_command_line =
      append_extra_query_params_from_command_line;
  args.language_preferences = language_preferences;
  match.destination_url =
      GURL(template_url->url_ref().ReplaceSearchTerms(args, search_terms_data));
  // Done last, since the URL above is expanded from these same arguments.
  match.search_terms_args = std::move(args);
  return match;
}
