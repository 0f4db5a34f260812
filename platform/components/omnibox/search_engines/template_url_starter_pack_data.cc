/*
 * Defines the constant records behind the "@" shortcuts. In each one, search_url is the
 * destination page plus a q parameter holding {searchTerms}.
 */
#include "components/omnibox/search_engines/template_url_starter_pack_data.h"

namespace TemplateURLStarterPackData {

// The extern declaration in the header gives this const object external linkage; otherwise it
// would be local to this file. The null favicon_url becomes an empty string on conversion to
// TemplateURLData.
const StarterPackEngine bookmarks = {
    .name = u"Bookmarks",
    .keyword = u"@bookmarks",
    .favicon_url = nullptr,
    .search_url = "chrome://bookmarks/?q={searchTerms}",
    .destination_url = "chrome://bookmarks",
    .id = kBookmarks,
};

const StarterPackEngine history = {
    .name = u"History",
    .keyword = u"@history",
    .favicon_url = nullptr,
    .search_url = "chrome://history/?q={searchTerms}",
    .destination_url = "chrome://history",
    .id = kHistory,
};

const StarterPackEngine tabs = {
    .name = u"Tabs",
    .keyword = u"@tabs",
    .favicon_url = nullptr,
    .search_url = "chrome://tabs/?q={searchTerms}",
    .destination_url = "chrome://tabs",
    .id = kTabs,
};

}  // namespace TemplateURLStarterPackData
