// Stand-in for the platform's ProfileKeyedServiceFactory: makes one service per
// profile on first lookup, or together with the profile for factories that ask
// for it, and shuts down and destroys the services of a profile that goes
// away. Off-the-record profiles get none unless the factory's profile
// selections give them their own. The process-wide list of factories stands
// for the platform's dependency manager.
#ifndef COMPONENTS_KEYED_SERVICE_PROFILE_KEYED_SERVICE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_PROFILE_KEYED_SERVICE_FACTORY_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/keyed_service/core/keyed_service.h"

class Profile;

// Which profiles a factory serves. Regular profiles always get their own
// service here (the stand-in has no guest or system profiles of its own).
class ProfileSelections {
 public:
  // Off-the-record profiles get none.
  static ProfileSelections BuildForRegularProfile() {
    return ProfileSelections(false);
  }
  // Off-the-record profiles get their own, apart from their original's.
  static ProfileSelections BuildForRegularAndIncognito() {
    return ProfileSelections(true);
  }

  bool off_the_record_own_instance() const {
    return off_the_record_own_instance_;
  }

 private:
  explicit ProfileSelections(bool off_the_record_own_instance)
      : off_the_record_own_instance_(off_the_record_own_instance) {}

  bool off_the_record_own_instance_;
};

// Factories are process-wide singletons used on the UI thread.
class ProfileKeyedServiceFactory {
 public:
  ProfileKeyedServiceFactory(const ProfileKeyedServiceFactory&) = delete;
  ProfileKeyedServiceFactory& operator=(const ProfileKeyedServiceFactory&) =
      delete;

  const std::string& name() const { return name_; }

  // What the profile's owner calls when it goes away: every factory's service
  // for `profile` is shut down, then all of them are destroyed; those of its
  // off-the-record profile, which goes with it, go first.
  static void ShutdownAndDestroyServicesFor(Profile* profile);

  // What the profile's owner calls once the profile exists: the services of
  // the factories that want theirs made with the profile.
  static void CreateServicesForProfile(Profile* profile);

  // The names of the factories that existed when the first profile's services
  // were made: the list built at start-up. Factories made later still work,
  // but only on lookup.
  static std::vector<std::string> GetFactoriesBuiltBeforeProfiles();

 protected:
  explicit ProfileKeyedServiceFactory(
      const char* name,
      ProfileSelections selections =
          ProfileSelections::BuildForRegularProfile());
  virtual ~ProfileKeyedServiceFactory();

  // Null for an off-the-record profile unless the selections give it its own.
  KeyedService* GetServiceForProfile(Profile* profile, bool create);

  virtual std::unique_ptr<KeyedService> BuildServiceInstanceForProfile(
      Profile* profile) const = 0;
  // True: the service is made together with the profile.
  virtual bool ServiceIsCreatedWithBrowserContext() const { return false; }

 private:
  const std::string name_;
  const ProfileSelections selections_;
  bool built_before_profiles_ = false;
  std::map<Profile*, std::unique_ptr<KeyedService>> services_;
};

#endif  // COMPONENTS_KEYED_SERVICE_PROFILE_KEYED_SERVICE_FACTORY_H_
