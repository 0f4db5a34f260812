// Makes the WelmSuggestRule of every regular profile that has a search-engine
// service, together with the profile. Singleton; UI thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_SUGGEST_RULE_FACTORY_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_SUGGEST_RULE_FACTORY_H_

#include <memory>

#include "base/no_destructor.h"
#include "components/keyed_service/profile_keyed_service_factory.h"

class PrefRegistrySimple;
class Profile;
class WelmSuggestRule;

class WelmSuggestRuleFactory : public ProfileKeyedServiceFactory {
 public:
  static WelmSuggestRule* GetForProfile(Profile* profile);
  static WelmSuggestRuleFactory* GetInstance();

  // "welm.suggest_off_by_rule", not synced.
  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

 private:
  friend class base::NoDestructor<WelmSuggestRuleFactory>;

  WelmSuggestRuleFactory();
  ~WelmSuggestRuleFactory() override;

  // ProfileKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForProfile(
      Profile* profile) const override;
  bool ServiceIsCreatedWithBrowserContext() const override;
};

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_SUGGEST_RULE_FACTORY_H_
