// Stand-in for the platform's app-terminating notification.
#ifndef CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_
#define CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_

#include "base/functional/callback.h"
#include "base/functional/callback_list.h"

namespace browser_shutdown {

// |app_terminating_callback| runs once, on the UI thread, when the application
// starts to terminate, unless the subscription was destroyed before.
[[nodiscard]] base::CallbackListSubscription AddAppTerminatingCallback(
    base::OnceClosure app_terminating_callback);

// Runs the app-terminating callbacks; called by the browser's shutdown.
void NotifyAppTerminating();

}  // namespace browser_shutdown

#endif  // CHROME_BROWSER_LIFETIME_TERMINATION_NOTIFICATION_H_
