// Test fixture: the update framework's code, with hooks for tests to see what
// the application did with it. Built twice: with the controller class, and
// (WELM_UPDATER_FIXTURE_NO_CLASS) without.
#include "third_party/welm_updater/welm_updater.h"

// Exports a class object whose function pointers create, use and release a controller, along with
// C functions that report what those calls recorded. The records are globals shared by all
// controllers and nothing here resets them, so a test that runs after others in the same process
// must allow for earlier values. C linkage and default visibility keep the names plain and open to
// lookup at run time.
#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Controller {
  bool starting_updater;
};

// Falls on release, while the created count only grows.
int g_live_controllers = 0;
int g_created_controllers = 0;
int g_checks = 0;
bool g_last_starting_updater = false;
bool g_last_delegates_null = false;
void* g_last_sender = nullptr;

#if !defined(WELM_UPDATER_FIXTURE_NO_CLASS)
void* InitWithStartingUpdater(bool starting_updater,
                              void* updater_delegate,
                              void* user_driver_delegate) {
  ++g_live_controllers;
  ++g_created_controllers;
  g_last_starting_updater = starting_updater;
  // True only if both were null. It starts as false, so false can also mean that no controller was
  // created.
  g_last_delegates_null = !updater_delegate && !user_driver_delegate;
  return new Controller{starting_updater};
}

void CheckForUpdates(void* instance, void* sender) {
  ++g_checks;
  g_last_sender = sender;
}

void Release(void* instance) {
  --g_live_controllers;
  delete static_cast<Controller*>(instance);
}
#endif

}  // namespace

#if !defined(WELM_UPDATER_FIXTURE_NO_CLASS)
// The pointers must stay in the order of the struct's fields.
FIXTURE_EXPORT const WelmUpdaterControllerClass WelmStandardUpdaterController =
    {&InitWithStartingUpdater, &CheckForUpdates, &Release};
#endif

FIXTURE_EXPORT int WelmUpdaterFixtureLiveControllers() {
  return g_live_controllers;
}
FIXTURE_EXPORT int WelmUpdaterFixtureCreatedControllers() {
  return g_created_controllers;
}
FIXTURE_EXPORT int WelmUpdaterFixtureChecks() {
  return g_checks;
}
FIXTURE_EXPORT bool WelmUpdaterFixtureLastStartingUpdater() {
  return g_last_starting_updater;
}
FIXTURE_EXPORT bool WelmUpdaterFixtureLastDelegatesNull() {
  return g_last_delegates_null;
}
FIXTURE_EXPORT void* WelmUpdaterFixtureLastSender() {
  return g_last_sender;
}
