// Stand-in for the platform's BrowserContextDependencyManager: knows every
// per-profile service factory and their dependencies, and runs pref
// registration, creation and shutdown of a profile's services in dependency
// order.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_DEPENDENCY_MANAGER_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_DEPENDENCY_MANAGER_H_

#include <vector>

class PrefRegistrySimple;
class Profile;
class ProfileKeyedServiceFactory;

// A process-wide singleton used on the UI thread. Factories register
// themselves when they are made (they are singletons themselves).
class KeyedServiceDependencyManager {
 public:
  static KeyedServiceDependencyManager* GetInstance();

  KeyedServiceDependencyManager(const KeyedServiceDependencyManager&) = delete;
  KeyedServiceDependencyManager& operator=(
      const KeyedServiceDependencyManager&) = delete;

  void AddFactory(ProfileKeyedServiceFactory* factory);
  void AddDependency(ProfileKeyedServiceFactory* dependent,
                     ProfileKeyedServiceFactory* dependee);

  // Every factory's profile preferences, before the profile's PrefService is
  // made.
  void RegisterProfilePrefsForServices(PrefRegistrySimple* registry);
  // Makes the services that are created together with a profile.
  void CreateProfileServices(Profile* profile);
  // Shuts down all services of `profile` (dependents first), then destroys
  // them; call before the profile is destroyed.
  void DestroyProfileServices(Profile* profile);

 private:
  struct Edge {
    ProfileKeyedServiceFactory* dependent;
    ProfileKeyedServiceFactory* dependee;
  };

  KeyedServiceDependencyManager();
  ~KeyedServiceDependencyManager();

  // Dependees before dependents.
  std::vector<ProfileKeyedServiceFactory*> ConstructionOrder() const;

  std::vector<ProfileKeyedServiceFactory*> factories_;
  std::vector<Edge> edges_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_DEPENDENCY_MANAGER_H_
