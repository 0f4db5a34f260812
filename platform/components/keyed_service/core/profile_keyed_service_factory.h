// Stand-in for the platform's ProfileKeyedServiceFactory: makes and owns one
// service of a kind for each profile.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_PROFILE_KEYED_SERVICE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_CORE_PROFILE_KEYED_SERVICE_FACTORY_H_

#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"

class PrefRegistrySimple;
class Profile;

// Subclasses are process-wide singletons (never destroyed) used on the UI
// thread; each offers a typed static GetForProfile. Off-the-record profiles
// get no service.
class ProfileKeyedServiceFactory {
 public:
  using TestingFactory =
      base::RepeatingCallback<std::unique_ptr<KeyedService>(Profile*)>;

  ProfileKeyedServiceFactory(const ProfileKeyedServiceFactory&) = delete;
  ProfileKeyedServiceFactory& operator=(const ProfileKeyedServiceFactory&) =
      delete;

  const char* name() const { return name_; }

  // Replaces the builder for `profile` (a null result means no service); any
  // service already made for it is shut down and destroyed first.
  void SetTestingFactory(Profile* profile, TestingFactory factory);

  // Called by the dependency manager.
  virtual void RegisterProfilePrefs(PrefRegistrySimple* registry);
  virtual bool ServiceIsCreatedWithBrowserContext() const;
  void ProfileShutdown(Profile* profile);
  void ProfileDestroyed(Profile* profile);

 protected:
  explicit ProfileKeyedServiceFactory(const char* name);
  virtual ~ProfileKeyedServiceFactory();

  // `factory`'s services are made before this one's and shut down after.
  void DependsOn(ProfileKeyedServiceFactory* factory);

  // The service of `profile`, made on first use when `create`; null when the
  // builder declines.
  KeyedService* GetServiceForProfile(Profile* profile, bool create);

  virtual std::unique_ptr<KeyedService> BuildServiceInstanceFor(
      Profile* profile) const = 0;

 private:
  friend class KeyedServiceDependencyManager;

  const char* const name_;
  // A profile is present once its service was built, even when none was.
  std::map<Profile*, std::unique_ptr<KeyedService>> services_;
  std::map<Profile*, TestingFactory> testing_factories_;

  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_PROFILE_KEYED_SERVICE_FACTORY_H_
