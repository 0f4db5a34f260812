// The ad blocker's only switch: the platform's per-profile ads content setting.
// The profile default is the global on/off and per-site exceptions switch
// blocking off for single sites; allow means nothing is blocked. Also the
// one-time migration of the earlier blocker extension's on/off state. All
// functions run on the UI thread.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_ADS_SETTINGS_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_ADS_SETTINGS_H_

#include <optional>

class GURL;
class HostContentSettingsMap;
class PrefRegistrySimple;
class Profile;

namespace url {
class Origin;
}

namespace welm_adblock {

inline constexpr char kMigratedFromUblockPref[] =
    "welm_adblock.migrated_from_ublock";
// The extension that earlier versions shipped as the blocker.
inline constexpr char kEarlierBlockerExtensionId[] =
    "dgkbnmlhfpoijcaeopmedagkhbnijlcf";

// The profile-preference registration step.
void RegisterAdsSettingsProfilePrefs(PrefRegistrySimple* registry);

// Run for every profile as it finishes loading: a user who had switched the
// earlier blocker off keeps ads allowed in that profile. Runs once per profile,
// whatever it finds.
void MigrateFromUblock(Profile* profile);

// True when at least one loaded regular profile blocks ads by default.
bool AnyProfileBlocksAds();

// True only when the ads setting for the origin's site is allow; false without
// a map or origin and for an opaque origin.
bool IsAdsAllowedForUrl(const HostContentSettingsMap* map,
                        const std::optional<url::Origin>& origin);

// The same for an origin already turned into its URL (`Origin::GetURL`), for a
// caller that asks about one site many times: making that URL costs more than
// reading the setting. False for an invalid URL.
bool IsAdsAllowedForOriginUrl(const HostContentSettingsMap* map,
                              const GURL& origin_url);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_ADS_SETTINGS_H_
