// Stand-in for the platform's SearchSuggestionParser::SuggestResult: one search
// suggestion before it becomes a match.
#ifndef COMPONENTS_OMNIBOX_BROWSER_SEARCH_SUGGESTION_PARSER_H_
#define COMPONENTS_OMNIBOX_BROWSER_SEARCH_SUGGESTION_PARSER_H_

#include <set>
#include <string>

#include "components/omnibox/browser/autocomplete_match_type.h"

class SearchSuggestionParser {
 public:
  // Has no setters and no default constructor, so every field is filled at construction.
  // CreateSearchSuggestion reads it through the accessors to fill a match.
  class SuggestResult {
   public:
    // Several neighbouring parameters share a type, so swapped arguments still compile. Note that
    // `match_contents` comes before `match_contents_prefix`, although the prefix is shown first,
    // and that `relevance_from_server`, `should_prefetch` and `should_prerender` are three bools
    // in a row.
    SuggestResult(const std::u16string& suggestion,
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
                  const std::u16string& input_text);
    SuggestResult(const SuggestResult&);
    ~SuggestResult();

    // The accessors for strings and the set return references into this object, valid only while
    // it lives.
    const std::u16string& suggestion() const { return suggestion_; }
    AutocompleteMatchType::Type type() const { return type_; }
    omnibox::SuggestType suggest_type() const { return suggest_type_; }
    const std::set<int>& subtypes() const { return subtypes_; }
    const std::u16string& match_contents() const { return match_contents_; }
    // Put directly before match_contents() with no separator, so any space between them must be
    // part of one of the two.
    const std::u16string& match_contents_prefix() const {
      return match_contents_prefix_;
    }
    // Becomes the match's description.
    const std::u16string& annotation() const { return annotation_; }
    const std::string& additional_query_params() const {
      return additional_query_params_;
    }
    bool from_keyword() const { return from_keyword_; }
    int relevance() const { return relevance_; }
    bool relevance_from_server() const { return relevance_from_server_; }
    bool should_prefetch() const { return should_prefetch_; }
    bool should_prerender() const { return should_prerender_; }
    // The typed text that suggestion() is compared with for inline completion; when empty, nothing
    // is completed inline.
    const std::u16string& input_text() const { return input_text_; }

   private:
    std::u16string suggestion_;
    AutocompleteMatchType::Type type_;
    omnibox::SuggestType suggest_type_;
    std::set<int> subtypes_;
    std::u16string match_contents_;
    std::u16string match_contents_prefix_;
    std::u16string annotation_;
    std::string additional_query_params_;
    bool from_keyword_;
    // Copied unchanged into the match's relevance.
    int relevance_;
    bool relevance_from_server_;
    bool should_prefetch_;
    bool should_prerender_;
    std::u16string input_text_;
  };
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_SEARCH_SUGGESTION_PARSER_H_
