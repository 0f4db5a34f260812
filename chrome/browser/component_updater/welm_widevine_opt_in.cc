/*
 * Keeps the Widevine component's registration in step with a boolean preference. WidevineOptIn()
 * stores both services in one process-wide state, watches the preference and, if it is already on,
 * registers at once. Registration completes through a callback, and both callbacks read the
 * preference again before going further. Only a switch-on during the run leads to an on-demand
 * update check; a start with the preference on just registers.
 */
#include "chrome/browser/component_updater/welm_widevine_opt_in.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/component_updater/widevine_cdm_component_installer.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "components/component_updater/component_updater_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace component_updater {

namespace {

// The two pointers are not owned and stay null until WidevineOptIn() fills them in. IsEnabled()
// dereferences local_state without a test, so nothing here may call it earlier.
struct OptInState {
  ComponentUpdateService* cus = nullptr;
  PrefService* local_state = nullptr;
  PrefChangeRegistrar registrar;
  base::CallbackListSubscription app_terminating_subscription;
};

OptInState& State() {
  static base::NoDestructor<OptInState> state;
  return *state;
}

bool IsEnabled() {
  return State().local_state->GetBoolean(kWelmWidevineEnabledPref);
}

void OnUpdateCheckFinished(update_client::Error error) {
  VLOG(1) << "Widevine update check finished: " << static_cast<int>(error);
}

// The installer registers asynchronously, so the setting may have been switched
// off in between; the unregistration asked for then found nothing to remove, so
// it is repeated here.
bool UnregisterIfSwitchedOff() {
  if (IsEnabled()) {
    return false;
  }
  State().cus->UnregisterComponent(kWidevineCdmComponentId);
  return true;
}

void OnRegisteredAtStartUp() {
  UnregisterIfSwitchedOff();
}

void OnRegisteredAfterSwitchOn() {
  if (UnregisterIfSwitchedOff()) {
    return;
  }
  State().cus->GetOnDemandUpdater().OnDemandUpdate(
      kWidevineCdmComponentId, OnDemandUpdater::Priority::FOREGROUND,
      base::BindOnce(&OnUpdateCheckFinished));
}

void OnWidevineEnabledChanged() {
  if (IsEnabled()) {
    RegisterWidevineCdmComponent(State().cus,
                                 base::BindOnce(&OnRegisteredAfterSwitchOn));
  } else {
    State().cus->UnregisterComponent(kWidevineCdmComponentId);
  }
}

}  // namespace

void RegisterWidevineOptInLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kWelmWidevineEnabledPref, false);
}

void WidevineOptIn(ComponentUpdateService* cus, PrefService* local_state) {
  // InitializedForCurrentProcess() has to come first, because ForCurrentProcess() requires an
  // initialized command line.
  if (base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(
          kDisableComponentUpdateSwitch)) {
    return;
  }
  OptInState& state = State();
  state.cus = cus;
  state.local_state = local_state;
  // A second entry must not leave the first one's watch behind.
  state.registrar.Reset();
  state.registrar.Init(local_state);
  state.registrar.Add(kWelmWidevineEnabledPref,
                      base::BindRepeating(&OnWidevineEnabledChanged));
  // Unretained() holds because the NoDestructor state is never destroyed. Assigning the new
  // subscription drops the one from an earlier entry, so one termination callback remains.
  state.app_terminating_subscription =
      browser_shutdown::AddAppTerminatingCallback(base::BindOnce(
          [](PrefChangeRegistrar* registrar) { registrar->RemoveAll(); },
          base::Unretained(&state.registrar)));
  // The registrar reports changes, not the current value, so a preference that is already on must
  // be acted on here.
  if (IsEnabled()) {
    RegisterWidevineCdmComponent(cus, base::BindOnce(&OnRegisteredAtStartUp));
  }
}

}  // namespace component_updater
