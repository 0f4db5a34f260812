/*
 * Lookup and creation are one step: asking for a profile's service builds it if needed, which at
 * once reads preferences and requests the encryption key. The singleton is never destroyed, so it
 * needs no order at process exit.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"

#include "base/no_destructor.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"

// static
OmbrevanSignInServiceFactory* OmbrevanSignInServiceFactory::GetInstance() {
  static base::NoDestructor<OmbrevanSignInServiceFactory> instance;
  return instance.get();
}

// static
OmbrevanSignInService* OmbrevanSignInServiceFactory::GetForProfile(
    Profile* profile) {
  // The cast holds because BuildServiceInstanceForProfile makes no other type.
  return static_cast<OmbrevanSignInService*>(
      GetInstance()->GetServiceForProfile(profile, /*create=*/true));
}

OmbrevanSignInServiceFactory::OmbrevanSignInServiceFactory()
    : ProfileKeyedServiceFactory("OmbrevanSignInService") {}

OmbrevanSignInServiceFactory::~OmbrevanSignInServiceFactory() = default;

std::unique_ptr<KeyedService>
OmbrevanSignInServiceFactory::BuildServiceInstanceForProfile(
    Profile* profile) const {
  return std::make_unique<OmbrevanSignInService>(profile);
}
