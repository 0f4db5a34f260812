// Welm's keyword shortcuts: the platform's starter pack (bookmarks, history,
// tabs) followed by ten search services, among them a Wikipedia search whose
// language follows the query. Constant data; any thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_STARTER_PACK_ENGINES_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_STARTER_PACK_ENGINES_H_

#include <span>
#include <string>

#include "components/omnibox/search_engines/template_url_starter_pack_data.h"

namespace welm {

enum WelmStarterPackId {
  kWikipedia = 7,
  kOpenStreetMap = 8,
  kIndiaGov = 9,
  kIrctc = 10,
  kIndianKanoon = 11,
  kYouTube = 12,
  kWiktionary = 13,
  kInternetArchive = 14,
  kFlipkart = 15,
  kAmazonIndia = 16,
};

// The platform's rows, then Welm's, by id.
std::span<const TemplateURLStarterPackData::StarterPackEngine* const>
GetStarterPackEngines();

// What opens when shortcut `id` is chosen without a query; empty for an
// unknown id.
std::string GetDestinationUrlForStarterPackID(int id);

}  // namespace welm

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_STARTER_PACK_ENGINES_H_
