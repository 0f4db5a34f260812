// Stand-in for the platform's AutocompleteMatch: one suggestion of the omnibox.
// Copyable value.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/omnibox/browser/autocomplete_match_type.h"
#include "components/omnibox/search_engines/template_url.h"
#include "url/gurl.h"

class AutocompleteProvider;

// Declaring the copy operations suppresses the implicit moves, so std::move on a match still
// copies its strings and containers.
struct AutocompleteMatch {
  AutocompleteMatch();
  AutocompleteMatch(const AutocompleteMatch&);
  AutocompleteMatch& operator=(const AutocompleteMatch&);
  ~AutocompleteMatch();

  static bool IsSearchType(AutocompleteMatchType::Type type);

  void RecordAdditionalInfo(const std::string& property,
                            const std::string& value);
  // The value of `property`, or empty.
  std::string GetAdditionalInfo(const std::string& property) const;

  // Not owned: copies of the match share this raw pointer, so the provider must outlive its use.
  AutocompleteProvider* provider = nullptr;
  int relevance = 0;
  bool allowed_to_be_default_match = false;
  std::u16string fill_into_edit;
  // The part of the suggestion after the typed text, not the whole: "ther" for "wea" typed and
  // "weather" suggested.
  std::u16string inline_autocompletion;
  std::u16string contents;
  std::u16string description;
  GURL destination_url;
  // This default isn't a search type, so IsSearchType() is false until a builder sets another.
  AutocompleteMatchType::Type type = AutocompleteMatchType::URL_WHAT_YOU_TYPED;
  omnibox::SuggestType suggest_type = omnibox::TYPE_QUERY;
  std::set<int> subtypes;
  std::u16string keyword;
  bool from_keyword = false;
  // Empty until a builder fills it; CreateSearchSuggestion does so only when it has an engine.
  std::optional<TemplateURLRef::SearchTermsArgs> search_terms_args;
  std::map<std::string, std::string> additional_info;
};

using ACMatches = std::vector<AutocompleteMatch>;

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
