// Application updates: the check-for-updates item that the application
// controller adds to its application menu. The glue itself is the controller's
// welmStartUpdater and welmCheckForUpdates.
#ifndef CHROME_BROWSER_WELM_SHELL_ADDITIONS_WELM_APP_UPDATES_H_
#define CHROME_BROWSER_WELM_SHELL_ADDITIONS_WELM_APP_UPDATES_H_

inline constexpr char kWelmCheckForUpdatesAction[] = "welmCheckForUpdates:";
inline constexpr char16_t kWelmCheckForUpdatesTitle[] =
    u"Check for Updates\u2026";

#endif  // CHROME_BROWSER_WELM_SHELL_ADDITIONS_WELM_APP_UPDATES_H_
