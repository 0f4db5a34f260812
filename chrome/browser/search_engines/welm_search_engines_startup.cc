/*
 * Passes both start-up steps on to the factories. Asking for a profile's suggestion rule also
 * brings up its search-engine service, because the rule is built on it.
 */
#include "chrome/browser/search_engines/welm_search_engines_startup.h"

#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/search_engines/welm_suggest_rule_factory.h"

void RegisterWelmSearchEnginesProfilePrefs(PrefRegistrySimple* registry) {
  TemplateURLServiceFactory::RegisterProfilePrefs(registry);
  WelmSuggestRuleFactory::RegisterProfilePrefs(registry);
}

void CreateWelmSearchEnginesServicesForProfile(Profile* profile) {
  WelmSuggestRuleFactory::GetForProfile(profile);
}
