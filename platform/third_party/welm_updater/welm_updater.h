// Stand-in for the application-update framework's interface: what its bundle's
// code exports. The standard updater controller class is an exported class
// object named "WelmStandardUpdaterController", found by name at run time.
#ifndef THIRD_PARTY_WELM_UPDATER_WELM_UPDATER_H_
#define THIRD_PARTY_WELM_UPDATER_WELM_UPDATER_H_

extern "C" {

// The class object of the standard updater controller.
struct WelmUpdaterControllerClass {
  // initWithStartingUpdater:updaterDelegate:userDriverDelegate:; returns the
  // new instance.
  void* (*init_with_starting_updater)(bool starting_updater,
                                      void* updater_delegate,
                                      void* user_driver_delegate);
  // The check-for-updates action.
  void (*check_for_updates)(void* instance, void* sender);
  void (*release)(void* instance);
};

}  // extern "C"

// The bundle directory and the name of its code inside it.
inline constexpr char kWelmUpdaterFrameworkName[] = "WelmUpdater";
inline constexpr char kWelmUpdaterFrameworkBundle[] = "WelmUpdater.framework";
inline constexpr char kWelmStandardUpdaterControllerClassName[] =
    "WelmStandardUpdaterController";

#endif  // THIRD_PARTY_WELM_UPDATER_WELM_UPDATER_H_
