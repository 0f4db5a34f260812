/*
 * Stores the fields of one search suggestion exactly as given, with no checks or derived values.
 * Callers therefore settle relevance, display text and typed text before constructing it.
 */
#include "components/omnibox/browser/search_suggestion_parser.h"

#include <utility>

// `subtypes` is taken by value and moved into place, so a caller passing a temporary avoids a copy
// of the set. The strings are copied and needn't outlive the call.
SearchSuggestionParser::SuggestResult::SuggestResult(
    const std::u16string& suggestion,
    AutocompleteMatchType::Type type,
    omnibox::SuggestType suggest_type,
    std::set<int> subtypes,
    const std::u16string& match_contents,
    const std::u16string& match_contents_prefix,
    const std::u16string& annotation,
    const std::string& additional_query_params,
    bool from_keyword,
    int relevance,
    bool relevance_from_server,
    bool should_prefetch,
    bool should_prerender,
    const std::u16string& input_text)
    : suggestion_(suggestion),
      type_(type),
      suggest_type_(suggest_type),
      subtypes_(std::move(subtypes)),
      match_contents_(match_contents),
      match_contents_prefix_(match_contents_prefix),
      annotation_(annotation),
      additional_query_params_(additional_query_params),
      from_keyword_(from_keyword),
      relevance_(relevance),
      relevance_from_server_(relevance_from_server),
      should_prefetch_(should_prefetch),
      should_prerender_(should_prerender),
      input_text_(input_text) {}

// With this copy constructor declared there is no implicit move, so returning or storing a result
// may copy it.
SearchSuggestionParser::SuggestResult::SuggestResult(const SuggestResult&) =
    default;
SearchSuggestionParser::SuggestResult::~SuggestResult() = default;
