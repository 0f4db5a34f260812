/*
 * Orders the keyed service factories by their dependencies and drives them through a profile's
 * life. Factories and dependency edges are recorded first; preference registration and service
 * creation then walk them dependencies first, and destruction walks them in reverse. The order is
 * worked out anew on each call, so later additions count.
 */
#include "components/keyed_service/core/keyed_service_dependency_manager.h"

#include <algorithm>
#include <functional>
#include <set>

#include "base/check.h"
#include "base/no_destructor.h"
#include "components/keyed_service/core/profile_keyed_service_factory.h"

// static
KeyedServiceDependencyManager* KeyedServiceDependencyManager::GetInstance() {
  // NoDestructor means the instance is never destroyed, so it can still be used during process
  // exit.
  static base::NoDestructor<KeyedServiceDependencyManager> instance;
  return instance.get();
}

KeyedServiceDependencyManager::KeyedServiceDependencyManager() = default;
KeyedServiceDependencyManager::~KeyedServiceDependencyManager() = default;

void KeyedServiceDependencyManager::AddFactory(
    ProfileKeyedServiceFactory* factory) {
  factories_.push_back(factory);
}

void KeyedServiceDependencyManager::AddDependency(
    ProfileKeyedServiceFactory* dependent,
    ProfileKeyedServiceFactory* dependee) {
  edges_.push_back({dependent, dependee});
}

// A depth-first walk that appends a factory after everything it depends on: with A and B added and
// A depending on B, the result is B, A. Unrelated factories keep the order they were added in.
std::vector<ProfileKeyedServiceFactory*>
KeyedServiceDependencyManager::ConstructionOrder() const {
  std::vector<ProfileKeyedServiceFactory*> order;
  std::set<ProfileKeyedServiceFactory*> done;
  std::set<ProfileKeyedServiceFactory*> visiting;
  std::function<void(ProfileKeyedServiceFactory*)> visit =
      [&](ProfileKeyedServiceFactory* factory) {
        if (done.contains(factory)) {
          return;
        }
        // Meeting a factory whose own dependencies are still being visited means a cycle, which
        // has no valid order, so the process stops here.
        CHECK(!visiting.contains(factory)) << "keyed service dependency cycle";
        visiting.insert(factory);
        for (const Edge& edge : edges_) {
          if (edge.dependent == factory) {
            visit(edge.dependee);
          }
        }
        visiting.erase(factory);
        done.insert(factory);
        order.push_back(factory);
      };
  for (ProfileKeyedServiceFactory* factory : factories_) {
    visit(factory);
  }
  return order;
}

void KeyedServiceDependencyManager::RegisterProfilePrefsForServices(
    PrefRegistrySimple* registry) {
  for (ProfileKeyedServiceFactory* factory : ConstructionOrder()) {
    factory->RegisterProfilePrefs(registry);
  }
}

void KeyedServiceDependencyManager::CreateProfileServices(Profile* profile) {
  for (ProfileKeyedServiceFactory* factory : ConstructionOrder()) {
    // Other factories are left out here.
    if (factory->ServiceIsCreatedWithBrowserContext()) {
      factory->GetServiceForProfile(profile, /*create=*/true);
    }
  }
}

// Dependents go before what they depend on. Every factory finishes ProfileShutdown() before the
// first ProfileDestroyed(), so services can let go of each other while all of them still await the
// second pass.
void KeyedServiceDependencyManager::DestroyProfileServices(Profile* profile) {
  std::vector<ProfileKeyedServiceFactory*> order = ConstructionOrder();
  std::reverse(order.begin(), order.end());
  for (ProfileKeyedServiceFactory* factory : order) {
    factory->ProfileShutdown(profile);
  }
  for (ProfileKeyedServiceFactory* factory : order) {
    factory->ProfileDestroyed(profile);
  }
}
