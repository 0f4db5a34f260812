// Welm's prepopulated search engines: the preset engine Vindrel, the engine
// lists by country, and Vindrel's home page as the new-tab page. Constant data;
// any thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_PREPOPULATED_ENGINES_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_PREPOPULATED_ENGINES_H_

#include <span>
#include <string_view>

#include "components/omnibox/search_engines/prepopulated_engines.h"

class PrefRegistrySimple;

namespace welm {

inline constexpr int kVindrelPrepopulateId = 117;
inline constexpr char kVindrelHomePageURL[] = "https://vindrel.com/";
inline constexpr char kNewTabPageLocationOverride[] =
    "newtab_page_location_override";

extern const TemplateURLPrepopulateData::PrepopulatedEngine vindrel;

// The engines offered in `country_code` (ISO 3166-1 alpha-2), Vindrel first.
// Every country falls back to the default region's list.
std::span<const TemplateURLPrepopulateData::PrepopulatedEngine* const>
GetPrepopulatedEngines(std::string_view country_code);

// Every prepopulated engine, Vindrel among them.
std::span<const TemplateURLPrepopulateData::PrepopulatedEngine* const>
GetAllPrepopulatedEngines();

// "newtab_page_location_override", defaulting to Vindrel's home page.
void RegisterNewTabPageLocationOverridePref(PrefRegistrySimple* registry);

}  // namespace welm

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_PREPOPULATED_ENGINES_H_
