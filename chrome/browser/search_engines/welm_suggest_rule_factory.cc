#include "chrome/browser/search_engines/welm_suggest_rule_factory.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/search_engines/welm_suggest_rule.h"
#include "components/prefs/pref_registry_simple.h"

// static
WelmSuggestRule* WelmSuggestRuleFactory::GetForProfile(Profile* profile) {
  return static_cast<WelmSuggestRule*>(
      GetInstance()->GetServiceForProfile(profile, /*create=*/true));
}

// static
WelmSuggestRuleFactory* WelmSuggestRuleFactory::GetInstance() {
  // Factories shut their services down in reverse order of their making: the
  // search-engine factory comes first, so the rule lets go of the service
  // before the service goes.
  TemplateURLServiceFactory::GetInstance();
  static base::NoDestructor<WelmSuggestRuleFactory> instance;
  return instance.get();
}

// static
void WelmSuggestRuleFactory::RegisterProfilePrefs(
    PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(prefs::kWelmSuggestOffByRule, false);
}

WelmSuggestRuleFactory::WelmSuggestRuleFactory()
    : ProfileKeyedServiceFactory("WelmSuggestRule") {}

WelmSuggestRuleFactory::~WelmSuggestRuleFactory() = default;

std::unique_ptr<KeyedService>
WelmSuggestRuleFactory::BuildServiceInstanceForProfile(Profile* profile) const {
  if (profile->IsOffTheRecord()) {
    return nullptr;
  }
  TemplateURLService* template_url_service =
      TemplateURLServiceFactory::GetForProfile(profile);
  if (!template_url_service) {
    return nullptr;
  }
  return std::make_unique<WelmSuggestRule>(profile->GetPrefs(),
                                           template_url_service);
}

bool WelmSuggestRuleFactory::ServiceIsCreatedWithBrowserContext() const {
  return true;
}
