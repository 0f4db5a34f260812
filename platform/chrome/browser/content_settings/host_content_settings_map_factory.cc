/*
 * Gives a profile its content-settings map through the keyed-service machinery. GetForProfile asks
 * the factory base for the profile's service, which BuildServiceInstanceForProfile makes as a
 * MapHolder, and returns the map inside it as a plain pointer that the caller does not own.
 */
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"

#include "base/memory/scoped_refptr.h"
#include "base/no_destructor.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"

namespace {

// Wraps the reference-counted map in a KeyedService, which the factory hands over by unique_ptr.
// The holder's reference keeps the map alive for as long as the holder exists.
class MapHolder : public KeyedService {
 public:
  MapHolder() : map_(base::MakeRefCounted<HostContentSettingsMap>()) {}
  HostContentSettingsMap* map() { return map_.get(); }

 private:
  scoped_refptr<HostContentSettingsMap> map_;
};

}  // namespace

// static
HostContentSettingsMap* HostContentSettingsMapFactory::GetForProfile(
    Profile* profile) {
  // The downcast holds because BuildServiceInstanceForProfile returns nothing but a MapHolder.
  auto* holder = static_cast<MapHolder*>(
      GetInstance()->GetServiceForProfile(profile, true));
  return holder ? holder->map() : nullptr;
}

// static
HostContentSettingsMapFactory* HostContentSettingsMapFactory::GetInstance() {
  static base::NoDestructor<HostContentSettingsMapFactory> instance;
  return instance.get();
}

HostContentSettingsMapFactory::HostContentSettingsMapFactory()
    : ProfileKeyedServiceFactory(
          "HostContentSettingsMap",
          // As the platform's: an incognito profile's settings are its own.
          ProfileSelections::BuildForRegularAndIncognito()) {}
HostContentSettingsMapFactory::~HostContentSettingsMapFactory() = default;

std::unique_ptr<KeyedService>
HostContentSettingsMapFactory::BuildServiceInstanceForProfile(
    Profile* profile) const {
  return std::make_unique<MapHolder>();
}
