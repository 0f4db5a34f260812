/*
 * Defines the built-in engines as constant records. The header's extern declarations give these
 * const objects external linkage; without them each would be private to this translation unit.
 * Fields are named in the order of the struct, as C++ designated initializers require.
 */
#include "components/omnibox/search_engines/prepopulated_engines.h"

namespace TemplateURLPrepopulateData {

// The only record here with a new-tab URL; the others leave it null. "{searchTerms}" stands in the
// query part, so spaces in the terms expand to '+'.
const PrepopulatedEngine google = {
    .name = u"Google",
    .keyword = u"google.com",
    .favicon_url = "https://www.google.com/favicon.ico",
    .search_url = "https://www.google.com/search?q={searchTerms}",
    .encoding = "UTF-8",
    .suggest_url =
        "https://www.google.com/complete/search?client=chrome&q={searchTerms}",
    .new_tab_url = "https://www.google.com/_/chrome/newtab",
    .type = SEARCH_ENGINE_GOOGLE,
    .id = 1,
};

// `type` and `id` are separate numberings: here the type is 2 and the id 3, so one can't replace
// the other.
const PrepopulatedEngine bing = {
    .name = u"Microsoft Bing",
    .keyword = u"bing.com",
    .favicon_url = "https://www.bing.com/sa/simg/bing_p_rr_teal_min.ico",
    .search_url = "https://www.bing.com/search?q={searchTerms}",
    .encoding = "UTF-8",
    .suggest_url = "https://www.bing.com/osjson.aspx?query={searchTerms}",
    .new_tab_url = nullptr,
    .type = SEARCH_ENGINE_BING,
    .id = 3,
};

// In the suggest URL the placeholder isn't last: "&type=list" follows the terms.
const PrepopulatedEngine duckduckgo = {
    .name = u"DuckDuckGo",
    .keyword = u"duckduckgo.com",
    .favicon_url = "https://duckduckgo.com/favicon.ico",
    .search_url = "https://duckduckgo.com/?q={searchTerms}",
    .encoding = "UTF-8",
    .suggest_url = "https://duckduckgo.com/ac/?q={searchTerms}&type=list",
    .new_tab_url = nullptr,
    .type = SEARCH_ENGINE_DUCKDUCKGO,
    .id = 92,
};

// Ids must stay distinct between records to tell engines apart; those used here are 1, 3, 92 and
// 109.
const PrepopulatedEngine brave = {
    .name = u"Brave",
    .keyword = u"search.brave.com",
    .favicon_url = "https://cdn.search.brave.com/serp/favicon.ico",
    .search_url = "https://search.brave.com/search?q={searchTerms}",
    .encoding = "UTF-8",
    .suggest_url = "https://search.brave.com/api/suggest?q={searchTerms}",
    .new_tab_url = nullptr,
    .type = SEARCH_ENGINE_BRAVE,
    .id = 109,
};

}  // namespace TemplateURLPrepopulateData
