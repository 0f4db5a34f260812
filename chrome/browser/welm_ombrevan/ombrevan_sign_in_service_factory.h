// Makes one OmbrevanSignInService per original profile, on first lookup; an
// off-the-record profile has none. A process-wide singleton; UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGN_IN_SERVICE_FACTORY_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGN_IN_SERVICE_FACTORY_H_

#include <memory>

#include "base/no_destructor.h"
#include "components/keyed_service/profile_keyed_service_factory.h"

class OmbrevanSignInService;
class Profile;

class OmbrevanSignInServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static OmbrevanSignInServiceFactory* GetInstance();
  // Null for a profile without account support.
  static OmbrevanSignInService* GetForProfile(Profile* profile);

 private:
  friend class base::NoDestructor<OmbrevanSignInServiceFactory>;
  OmbrevanSignInServiceFactory();
  ~OmbrevanSignInServiceFactory() override;

  // ProfileKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForProfile(
      Profile* profile) const override;
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SIGN_IN_SERVICE_FACTORY_H_
