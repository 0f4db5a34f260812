/*
 * Holds the built-in search engine table as constant data and answers lookups on it. Both lookups
 * return spans over static arrays, so callers own nothing and the result stays valid for the whole
 * run.
 */
#include "chrome/browser/search_engines/welm_prepopulated_engines.h"

#include "components/prefs/pref_registry_simple.h"

namespace welm {

namespace TPD = TemplateURLPrepopulateData;

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be local to this source file.
const TPD::PrepopulatedEngine vindrel = {
    .name = u"Vindrel",
    .keyword = u"vindrel.com",
    .favicon_url = "https://vindrel.com/apple-touch-icon.png",
    .search_url = "https://vindrel.com/search?q={searchTerms}",
    .encoding = "UTF-8",
    .suggest_url =
        "https://suggest.vindrel.com/suggest/opensearch?q={searchTerms}",
    .new_tab_url = "https://vindrel.com/",
    .type = TPD::SEARCH_ENGINE_OTHER,
    .id = kVindrelPrepopulateId,
};

namespace {

constexpr const TPD::PrepopulatedEngine* kDefaultRegionEngines[] = {
    &vindrel, &TPD::duckduckgo, &TPD::google, &TPD::bing, &TPD::brave};

struct RegionEngines {
  std::string_view country_code;
  std::span<const TPD::PrepopulatedEngine* const> engines;
};

// The one list every country uses.
constexpr RegionEngines kEnginesByCountry[] = {
    {"ZZ", kDefaultRegionEngines},
};

// Nothing ties this array to the region list, so an engine added there has to be added here as
// well, once and with an id of its own.
constexpr const TPD::PrepopulatedEngine* kAllEngines[] = {
    &TPD::google, &TPD::bing, &TPD::duckduckgo, &TPD::brave, &vindrel};

}  // namespace

std::span<const TPD::PrepopulatedEngine* const> GetPrepopulatedEngines(
    std::string_view country_code) {
  for (const RegionEngines& region : kEnginesByCountry) {
    if (region.country_code == country_code) {
      return region.engines;
    }
  }
  // An unlisted code such as "IN" ends here and gets the "ZZ" list. The table therefore must not
  // be empty, and the default region must stay its first entry.
  return kEnginesByCountry[0].engines;
}

std::span<const TPD::PrepopulatedEngine* const> GetAllPrepopulatedEngines() {
  return kAllEngines;
}

void RegisterNewTabPageLocationOverridePref(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kNewTabPageLocationOverride,
                               kVindrelHomePageURL);
}

}  // namespace welm
