// Stand-in for the platform's browser main: brings up the browser (UI thread, thread pool, local
// state, the profile), runs the start-up hooks of the additions, runs what the launcher asked for,
// and shuts everything down in order.
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_H_

#include <memory>
#include <vector>

#include "base/command_line.h"
#include "base/functional/callback.h"

class ChromeBrowserMainExtraParts;
class PrefRegistrySimple;
class Profile;

namespace chrome {

// What the browser runs once it has started: given the profile, it reports its exit code through
// `done`, on the UI thread. The browser shuts down after that.
using BrowserTask =
    base::OnceCallback<void(Profile* profile, base::OnceCallback<void(int)> done)>;

// Start-up hooks of the additions and their preference registration, supplied by the framework.
struct BrowserHooks {
  BrowserHooks();
  BrowserHooks(BrowserHooks&&);
  ~BrowserHooks();
  std::vector<std::unique_ptr<ChromeBrowserMainExtraParts>> extra_parts;
  base::RepeatingCallback<void(PrefRegistrySimple*)> register_local_state;
  base::RepeatingCallback<void(PrefRegistrySimple*)> register_profile_prefs;
  // The keyed-service factory list: makes every factory before the first
  // profile exists, so that services made with a profile are made for it.
  base::RepeatingClosure ensure_keyed_service_factories_built;
};

// Runs the browser on the current thread until `task` finishes. Returns its exit code, or 1 when
// the browser could not start (the reason is logged).
int RunBrowser(const base::CommandLine& command_line, BrowserHooks hooks, BrowserTask task);

}  // namespace chrome

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
