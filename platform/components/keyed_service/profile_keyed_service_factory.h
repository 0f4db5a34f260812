// Stand-in for the platform's ProfileKeyedServiceFactory: makes one service per
// original profile on first lookup (none for off-the-record profiles), and
// shuts down and destroys the services of a profile that goes away.
#ifndef COMPONENTS_KEYED_SERVICE_PROFILE_KEYED_SERVICE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_PROFILE_KEYED_SERVICE_FACTORY_H_

#include <map>
#include <memory>
#include <string>

#include "components/keyed_service/core/keyed_service.h"

class Profile;

// Factories are process-wide singletons used on the UI thread.
class ProfileKeyedServiceFactory {
 public:
  ProfileKeyedServiceFactory(const ProfileKeyedServiceFactory&) = delete;
  ProfileKeyedServiceFactory& operator=(const ProfileKeyedServiceFactory&) =
      delete;

  const std::string& name() const { return name_; }

  // What the profile's owner calls when it goes away: every factory's service
  // for `profile` is shut down, then all of them are destroyed.
  static void ShutdownAndDestroyServicesFor(Profile* profile);

 protected:
  explicit ProfileKeyedServiceFactory(const char* name);
  virtual ~ProfileKeyedServiceFactory();

  // Null for an off-the-record profile.
  KeyedService* GetServiceForProfile(Profile* profile, bool create);

  virtual std::unique_ptr<KeyedService> BuildServiceInstanceForProfile(
      Profile* profile) const = 0;

 private:
  const std::string name_;
  std::map<Profile*, std::unique_ptr<KeyedService>> services_;
};

#endif  // COMPONENTS_KEYED_SERVICE_PROFILE_KEYED_SERVICE_FACTORY_H_
