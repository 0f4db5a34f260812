/*
 * Keeps one process-wide list of closures: AddAppTerminatingCallback adds to it and returns the
 * subscription that keeps the entry registered, and NotifyAppTerminating runs those still there.
 */
#include "chrome/browser/lifetime/termination_notification.h"

#include "base/no_destructor.h"

namespace browser_shutdown {

namespace {

base::OnceClosureList& AppTerminatingCallbacks() {
  static base::NoDestructor<base::OnceClosureList> callbacks;
  return *callbacks;
}

}  // namespace

base::CallbackListSubscription AddAppTerminatingCallback(
    base::OnceClosure app_terminating_callback) {
  return AppTerminatingCallbacks().Add(std::move(app_terminating_callback));
}

void NotifyAppTerminating() {
  AppTerminatingCallbacks().Notify();
}

}  // namespace browser_shutdown
