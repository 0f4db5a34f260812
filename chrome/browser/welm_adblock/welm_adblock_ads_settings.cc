/*
 * Carries an earlier blocker's disabled state over into the ADS content setting, once per profile,
 * and answers from that setting whether ads are blocked. The migration writes a profile-wide allow
 * rule, and the queries read the same settings map. When a query for a site lacks a map or a
 * usable origin, it answers that ads are not allowed, so blocking stays on.
 */
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"

#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

constexpr char kExtensionSettingsPref[] = "extensions.settings";

// Both forms the extension preferences have used: a list of reasons, or an
// older bit mask.
bool EarlierBlockerWasDisabled(const PrefService& prefs) {
  // The preference is looked up and not read directly, since FindPreference returns null for one
  // that is not registered.
  const PrefService::Preference* pref =
      prefs.FindPreference(kExtensionSettingsPref);
  if (!pref || !pref->GetValue() || !pref->GetValue()->is_dict())
    return false;
  const base::Value::Dict* entry =
      pref->GetValue()->GetDict().FindDict(kEarlierBlockerExtensionId);
  if (!entry)
    return false;
  const base::Value* reasons = entry->Find("disable_reasons");
  if (!reasons)
    return false;
  // A list with any reason in it means disabled and an empty one does not; in the older form, a
  // mask of 0 means enabled.
  if (reasons->is_list())
    return !reasons->GetList().empty();
  if (reasons->is_int())
    return reasons->GetInt() != 0;
  return false;
}

}  // namespace

void RegisterAdsSettingsProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kMigratedFromUblockPref, false);
}

void MigrateFromUblock(Profile* profile) {
  if (!profile || profile->IsOffTheRecord())
    return;
  PrefService* prefs = profile->GetPrefs();
  if (prefs->GetBoolean(kMigratedFromUblockPref))
    return;
  // Set before the outcome is known, so the migration runs once even when there is nothing to
  // carry over. A later change to the old blocker's state has no effect.
  prefs->SetBoolean(kMigratedFromUblockPref, true);
  if (!EarlierBlockerWasDisabled(*prefs))
    return;
  HostContentSettingsMap* map =
      HostContentSettingsMapFactory::GetForProfile(profile);
  if (!map)
    return;
  // The wildcard pair matches all sites, so ads are allowed wherever no narrower rule applies.
  map->SetContentSettingCustomScope(
      ContentSettingsPattern::Wildcard(), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::ADS, CONTENT_SETTING_ALLOW,
      content_settings::ContentSettingConstraints(base::Time::Now()));
}

bool AnyProfileBlocksAds() {
  ProfileManager* manager = ProfileManager::Get();
  if (!manager)
    return false;
  for (Profile* profile : manager->GetLoadedProfiles()) {
    if (profile->IsOffTheRecord())
      continue;
    HostContentSettingsMap* map =
        HostContentSettingsMapFactory::GetForProfile(profile);
    // Any default other than allow counts as blocking, and one such profile is enough. Exceptions
    // for single sites are not looked at.
    if (map && map->GetDefaultContentSetting(ContentSettingsType::ADS) !=
                   CONTENT_SETTING_ALLOW)
      return true;
  }
  return false;
}

bool IsAdsAllowedForUrl(const HostContentSettingsMap* map,
                        const std::optional<url::Origin>& origin) {
  // An opaque origin has no URL to look a setting up by.
  if (!map || !origin || origin->opaque())
    return false;
  return IsAdsAllowedForOriginUrl(map, origin->GetURL());
}

bool IsAdsAllowedForOriginUrl(const HostContentSettingsMap* map,
                              const GURL& origin_url) {
  if (!map || !origin_url.is_valid())
    return false;
  const base::Value setting =
      map->GetWebsiteSetting(origin_url, origin_url, ContentSettingsType::ADS);
  // The type is checked first because GetInt requires an integer value, and the lookup may return
  // an empty one.
  return setting.is_int() && setting.GetInt() == CONTENT_SETTING_ALLOW;
}

}  // namespace welm_adblock
