// The Wikipedia language of a search: from the script the query is written in
// and the user's language preferences. Pure; any thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WIKI_LANGUAGE_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WIKI_LANGUAGE_H_

#include <string>
#include <string_view>

// A Wikipedia language code, never empty: "en" unless an Indic script
// outnumbers the Latin letters; then the first language of that script in
// `language_preferences` (an accept-languages style list), or the script's
// main language.
std::string WikiLanguageForQuery(std::u16string_view query,
                                 std::string_view language_preferences);

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WIKI_LANGUAGE_H_
