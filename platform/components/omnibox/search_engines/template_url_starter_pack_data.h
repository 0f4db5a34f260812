// Stand-in for the platform's starter-pack data: the "@" keyword shortcuts
// that search the browser's own pages.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_STARTER_PACK_DATA_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_STARTER_PACK_DATA_H_

namespace TemplateURLStarterPackData {

enum StarterPackId {
  kBookmarks = 1,
  kHistory = 2,
  kTabs = 3,
};

// Static data. `destination_url` opens when the shortcut is chosen without a
// query.
struct StarterPackEngine {
  const char16_t* name;
  const char16_t* keyword;
  const char* favicon_url;
  const char* search_url;
  const char* destination_url;
  int id;
};

extern const StarterPackEngine bookmarks;
extern const StarterPackEngine history;
extern const StarterPackEngine tabs;

}  // namespace TemplateURLStarterPackData

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_STARTER_PACK_DATA_H_
