/*
 * Builds a profile's search-engine service when GetForProfile first asks for it, and hands out the
 * service from inside the holder that the keyed-service base stores. The normal build adds the
 * prepopulated engines for the locale's country, then the starter-pack entries, and names the
 * first prepopulated engine as the initial default. A testing factory, when set, replaces that
 * whole build.
 */
#include "chrome/browser/search_engines/template_url_service_factory.h"

#include <utility>

#include "chrome/browser/search_engines/welm_prepopulated_engines.h"
#include "chrome/browser/search_engines/welm_search_terms_data.h"
#include "chrome/browser/search_engines/welm_starter_pack_engines.h"
#include "components/omnibox/search_engines/template_url_data_util.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "components/prefs/pref_registry_simple.h"

namespace {

// Keeps the service as the profile's keyed service.
class TemplateURLServiceHolder : public KeyedService {
 public:
  explicit TemplateURLServiceHolder(std::unique_ptr<TemplateURLService> service)
      : service_(std::move(service)) {}
  ~TemplateURLServiceHolder() override = default;

  TemplateURLService* service() { return service_.get(); }

  // KeyedService:
  void Shutdown() override { service_->Shutdown(); }

 private:
  const std::unique_ptr<TemplateURLService> service_;
};

// The region of a locale such as "en-US"; empty when it names none.
std::string CountryOfLocale(const std::string& locale) {
  // Either separator counts: "en-US" has its dash at index 2, so the text from index 3, "US", is
  // returned, and "en_GB" gives "GB". A bare "fr" gives an empty string.
  const size_t dash = locale.find_first_of("-_");
  return dash == std::string::npos ? std::string() : locale.substr(dash + 1);
}

}  // namespace

// static
TemplateURLService* TemplateURLServiceFactory::GetForProfile(Profile* profile) {
  // The downcast holds because BuildServiceInstanceForProfile returns either a
  // TemplateURLServiceHolder or null. A change there that returns another KeyedService type would
  // break it.
  auto* holder = static_cast<TemplateURLServiceHolder*>(
      GetInstance()->GetServiceForProfile(profile, /*create=*/true));
  return holder ? holder->service() : nullptr;
}

// static
TemplateURLServiceFactory* TemplateURLServiceFactory::GetInstance() {
  static base::NoDestructor<TemplateURLServiceFactory> instance;
  return instance.get();
}

// static
void TemplateURLServiceFactory::RegisterProfilePrefs(
    PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(prefs::kSearchSuggestEnabled, true);
  welm::RegisterNewTabPageLocationOverridePref(registry);
}

void TemplateURLServiceFactory::SetTestingFactory(TestingFactory factory) {
  testing_factory_ = std::move(factory);
}

TemplateURLServiceFactory::TemplateURLServiceFactory()
    : ProfileKeyedServiceFactory("TemplateURLServiceFactory") {}

TemplateURLServiceFactory::~TemplateURLServiceFactory() = default;

std::unique_ptr<KeyedService>
TemplateURLServiceFactory::BuildServiceInstanceForProfile(
    Profile* profile) const {
  if (testing_factory_) {
    std::unique_ptr<TemplateURLService> service = testing_factory_.Run(profile);
    // A null result is passed on as null instead of being wrapped, because the holder's Shutdown
    // dereferences its service without a check.
    if (!service) {
      return nullptr;
    }
    return std::make_unique<TemplateURLServiceHolder>(std::move(service));
  }
  auto service = std::make_unique<TemplateURLService>(
      std::make_unique<WelmSearchTermsData>());
  const TemplateURL* initial_default = nullptr;
  // The country comes from the application locale that the search terms data reports; `profile` is
  // not consulted in this build.
  for (const auto* engine : welm::GetPrepopulatedEngines(CountryOfLocale(
           service->search_terms_data().GetApplicationLocale()))) {
    const TemplateURL* added = service->Add(std::make_unique<TemplateURL>(
        TemplateURLDataFromPrepopulatedEngine(*engine)));
    // The order of the prepopulated list decides the default: the first engine added is kept and
    // later ones leave it alone. With an empty list it stays null.
    if (!initial_default) {
      initial_default = added;
    }
  }
  // Starter-pack entries are added without touching `initial_default`, so none of them can become
  // the initial default.
  for (const auto* engine : welm::GetStarterPackEngines()) {
    service->Add(std::make_unique<TemplateURL>(
        TemplateURLDataFromStarterPackEngine(*engine)));
  }
  service->set_initial_default_search_provider(initial_default);
  return std::make_unique<TemplateURLServiceHolder>(std::move(service));
}
