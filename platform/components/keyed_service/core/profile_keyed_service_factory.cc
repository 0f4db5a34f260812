/*
 * Holds at most one service per profile in a map keyed by the profile's address and builds it on
 * first lookup, with the subclass's builder or one set for tests. Construction adds the factory to
 * the dependency manager. Teardown is split into ProfileShutdown and ProfileDestroyed, so the
 * services of several factories can all be shut down before the first is freed.
 */
#include "components/keyed_service/core/profile_keyed_service_factory.h"

#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "components/keyed_service/core/keyed_service_dependency_manager.h"

ProfileKeyedServiceFactory::ProfileKeyedServiceFactory(const char* name)
    : name_(name) {
  KeyedServiceDependencyManager::GetInstance()->AddFactory(this);
}

ProfileKeyedServiceFactory::~ProfileKeyedServiceFactory() = default;

void ProfileKeyedServiceFactory::DependsOn(
    ProfileKeyedServiceFactory* factory) {
  KeyedServiceDependencyManager::GetInstance()->AddDependency(this, factory);
}

void ProfileKeyedServiceFactory::RegisterProfilePrefs(PrefRegistrySimple*) {}

bool ProfileKeyedServiceFactory::ServiceIsCreatedWithBrowserContext() const {
  return false;
}

void ProfileKeyedServiceFactory::SetTestingFactory(Profile* profile,
                                                   TestingFactory factory) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // ProfileDestroyed also erases the profile's testing factory, so the new one has to be stored
  // after both calls.
  ProfileShutdown(profile);
  ProfileDestroyed(profile);
  testing_factories_[profile] = std::move(factory);
}

KeyedService* ProfileKeyedServiceFactory::GetServiceForProfile(Profile* profile,
                                                               bool create) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = services_.find(profile);
  // An entry that holds null counts as found too, so a builder that declined is not run again for
  // this profile.
  if (it != services_.end()) {
    return it->second.get();
  }
  if (!create || profile->IsOffTheRecord()) {
    return nullptr;
  }
  auto testing = testing_factories_.find(profile);
  std::unique_ptr<KeyedService> service =
      testing != testing_factories_.end() ? testing->second.Run(profile)
                                          : BuildServiceInstanceFor(profile);
  // Taken before the move empties `service`; the map keeps ownership.
  KeyedService* result = service.get();
  services_[profile] = std::move(service);
  return result;
}

void ProfileKeyedServiceFactory::ProfileShutdown(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = services_.find(profile);
  if (it != services_.end() && it->second) {
    it->second->Shutdown();
  }
}

void ProfileKeyedServiceFactory::ProfileDestroyed(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The keys are raw addresses: an entry left behind could be matched by a later profile at the
  // same address.
  services_.erase(profile);
  testing_factories_.erase(profile);
}
