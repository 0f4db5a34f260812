// The Widevine opt-in: keeps the Widevine CDM component registered with the
// component update service exactly while the local-state preference
// "welm.widevine_enabled" is on. Process-wide, UI thread only; started once
// during browser start-up, stopped at app termination.
#ifndef CHROME_BROWSER_COMPONENT_UPDATER_WELM_WIDEVINE_OPT_IN_H_
#define CHROME_BROWSER_COMPONENT_UPDATER_WELM_WIDEVINE_OPT_IN_H_

class PrefRegistrySimple;
class PrefService;

namespace component_updater {

class ComponentUpdateService;

inline constexpr char kWelmWidevineEnabledPref[] = "welm.widevine_enabled";
// The platform's switch that turns the component updater off for a run.
inline constexpr char kDisableComponentUpdateSwitch[] =
    "disable-component-update";

// Registers "welm.widevine_enabled" (default false) with local state.
void RegisterWidevineOptInLocalStatePrefs(PrefRegistrySimple* registry);

// The start-up entry, where the platform would register its updatable
// components. Does nothing with "disable-component-update" on the command line.
// |cus| and |local_state| must outlive the browser's main loop.
void WidevineOptIn(ComponentUpdateService* cus, PrefService* local_state);

}  // namespace component_updater

#endif  // CHROME_BROWSER_COMPONENT_UPDATER_WELM_WIDEVINE_OPT_IN_H_
