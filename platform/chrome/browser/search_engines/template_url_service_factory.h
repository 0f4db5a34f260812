// Stand-in for the platform's TemplateURLServiceFactory: the per-profile
// search-engine service, filled with the prepopulated engines and the
// starter-pack shortcuts.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_
#define CHROME_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/no_destructor.h"
#include "components/keyed_service/profile_keyed_service_factory.h"

class PrefRegistrySimple;
class Profile;
class TemplateURLService;

namespace prefs {
inline constexpr char kSearchSuggestEnabled[] = "search.suggest_enabled";
}

// Singleton; UI thread. The service starts unloaded, its initial default the
// first prepopulated engine of the profile's country.
class TemplateURLServiceFactory : public ProfileKeyedServiceFactory {
 public:
  using TestingFactory =
      base::RepeatingCallback<std::unique_ptr<TemplateURLService>(Profile*)>;

  static TemplateURLService* GetForProfile(Profile* profile);
  static TemplateURLServiceFactory* GetInstance();

  // The preferences of the search-engine service, before the profile's
  // PrefService is made.
  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  // Profiles made from now on get what `factory` builds (a null result: no
  // service); a null `factory` restores the real builder.
  void SetTestingFactory(TestingFactory factory);

 private:
  friend class base::NoDestructor<TemplateURLServiceFactory>;

  TemplateURLServiceFactory();
  ~TemplateURLServiceFactory() override;

  // ProfileKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForProfile(
      Profile* profile) const override;

  TestingFactory testing_factory_;
};

#endif  // CHROME_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_
