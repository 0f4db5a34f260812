/*
 * Makes and owns one service per profile and factory, with a process-wide list of factories in
 * order of construction standing in for a dependency graph. Creation walks that list forwards and
 * teardown walks it backwards, so a factory that others depend on has to be constructed before
 * them. A process-wide flag, set when the first profile's services are created, separates
 * factories made at start-up from later ones.
 */
#include "components/keyed_service/profile_keyed_service_factory.h"

#include <algorithm>
#include <vector>

#include "base/no_destructor.h"
#include "chrome/browser/profiles/profile.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace {

std::vector<ProfileKeyedServiceFactory*>& Factories() {
  static base::NoDestructor<std::vector<ProfileKeyedServiceFactory*>> list;
  return *list;
}

bool g_profile_services_created = false;

}  // namespace

ProfileKeyedServiceFactory::ProfileKeyedServiceFactory(
    const char* name,
    ProfileSelections selections)
    : name_(name),
      selections_(selections),
      built_before_profiles_(!g_profile_services_created) {
  Factories().push_back(this);
}

ProfileKeyedServiceFactory::~ProfileKeyedServiceFactory() {
  // Keeps the list free of dangling pointers, since the static methods dereference each entry.
  std::erase(Factories(), this);
}

KeyedService* ProfileKeyedServiceFactory::GetServiceForProfile(Profile* profile,
                                                               bool create) {
  // Tested before the map, so a profile that is not served leaves no entry behind.
  if (!profile || (profile->IsOffTheRecord() &&
                   !selections_.off_the_record_own_instance())) {
    return nullptr;
  }
  auto it = services_.find(profile);
  // A stored null is returned as it is, so a builder that declined is asked once per profile.
  if (it != services_.end()) {
    return it->second.get();
  }
  if (!create) {
    return nullptr;
  }
  std::unique_ptr<KeyedService> service =
      BuildServiceInstanceForProfile(profile);
  KeyedService* raw = service.get();
  services_[profile] = std::move(service);
  return raw;
}

// static
void ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(
    Profile* profile) {
  // Recurses one level at most, because the off-the-record profile fails the first test.
  if (!profile->IsOffTheRecord() && profile->HasPrimaryOTRProfile()) {
    ShutdownAndDestroyServicesFor(profile->GetPrimaryOTRProfile(false));
  }
  // Later factories may depend on earlier ones: shut down and destroy in
  // reverse order of registration.
  std::vector<ProfileKeyedServiceFactory*> factories = Factories();
  // Reverses a copy, leaving the shared list in registration order. With A registered before B,
  // the calls are: shut down B, shut down A, destroy B, destroy A.
  std::reverse(factories.begin(), factories.end());
  for (ProfileKeyedServiceFactory* factory : factories) {
    auto it = factory->services_.find(profile);
    // A factory may have declined to build a service for this profile.
    if (it != factory->services_.end() && it->second) {
      it->second->Shutdown();
    }
  }
  // A separate pass, so that during every Shutdown call above the other services of this profile
  // still exist as objects.
  for (ProfileKeyedServiceFactory* factory : factories) {
    factory->services_.erase(profile);
  }
}

// static
void ProfileKeyedServiceFactory::CreateServicesForProfile(Profile* profile) {
  // Set before the loop, so a factory first constructed while a service is being built already
  // counts as late. It is never set back.
  g_profile_services_created = true;
  // A service may look up others while it is built, which can add factories.
  std::vector<ProfileKeyedServiceFactory*> factories = Factories();
  for (ProfileKeyedServiceFactory* factory : factories) {
    if (factory->ServiceIsCreatedWithBrowserContext()) {
      factory->GetServiceForProfile(profile, /*create=*/true);
    }
  }
}

// static
std::vector<std::string>
ProfileKeyedServiceFactory::GetFactoriesBuiltBeforeProfiles() {
  std::vector<std::string> names;
  // Names come out in registration order; before the first CreateServicesForProfile call every
  // listed factory qualifies.
  for (const ProfileKeyedServiceFactory* factory : Factories()) {
    if (factory->built_before_profiles_) {
      names.push_back(factory->name_);
    }
  }
  return names;
}
