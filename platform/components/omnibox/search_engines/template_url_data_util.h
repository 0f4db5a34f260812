// Stand-in for the platform's template_url_data_util: engine records made from
// the built-in tables.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_DATA_UTIL_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_DATA_UTIL_H_

#include "components/omnibox/search_engines/prepopulated_engines.h"
#include "components/omnibox/search_engines/template_url.h"
#include "components/omnibox/search_engines/template_url_starter_pack_data.h"

TemplateURLData TemplateURLDataFromPrepopulatedEngine(
    const TemplateURLPrepopulateData::PrepopulatedEngine& engine);

TemplateURLData TemplateURLDataFromStarterPackEngine(
    const TemplateURLStarterPackData::StarterPackEngine& engine);

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_DATA_UTIL_H_
