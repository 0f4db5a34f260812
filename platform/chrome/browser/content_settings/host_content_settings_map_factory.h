// Stand-in for the platform's HostContentSettingsMapFactory: one
// content-settings map per profile, made on first lookup and dropped with the
// profile; an off-the-record profile has its own, which starts empty (the
// platform's inherits some of its original's settings). UI thread only.
#ifndef CHROME_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_
#define CHROME_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_

#include <memory>

#include "base/no_destructor.h"
#include "components/keyed_service/profile_keyed_service_factory.h"

class HostContentSettingsMap;
class Profile;

class HostContentSettingsMapFactory : public ProfileKeyedServiceFactory {
 public:
  static HostContentSettingsMap* GetForProfile(Profile* profile);
  static HostContentSettingsMapFactory* GetInstance();

 private:
  friend class base::NoDestructor<HostContentSettingsMapFactory>;

  HostContentSettingsMapFactory();
  ~HostContentSettingsMapFactory() override;

  std::unique_ptr<KeyedService> BuildServiceInstanceForProfile(
      Profile* profile) const override;
};

#endif  // CHROME_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_
