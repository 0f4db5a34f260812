/*
 * Answers by passing the query and the language preferences unchanged to WikiLanguageForQuery; the
 * class keeps no state of its own.
 */
#include "chrome/browser/search_engines/welm_search_terms_data.h"

#include "chrome/browser/search_engines/wiki_language.h"

WelmSearchTermsData::WelmSearchTermsData() = default;
WelmSearchTermsData::~WelmSearchTermsData() = default;

std::string WelmSearchTermsData::GetWikiLanguageForQuery(
    const std::u16string& query,
    const std::string& language_preferences) const {
  return WikiLanguageForQuery(query, language_preferences);
}
