// Stand-in for the platform's StartupBrowserCreatorImpl: opens the start-up
// tabs of one launch in a browser window, making a normal window when there
// is none to open them in.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_IMPL_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_IMPL_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "chrome/browser/ui/startup/startup_tab.h"

class Browser;
class Profile;

namespace chrome::startup {
// Whether the launch is the process's first (not a later launch handed to
// the running process).
enum class IsProcessStartup { kNo, kYes };
}  // namespace chrome::startup

// One launch; UI thread.
class StartupBrowserCreatorImpl {
 public:
  StartupBrowserCreatorImpl(Profile* profile,
                            chrome::startup::IsProcessStartup process_startup);
  StartupBrowserCreatorImpl(const StartupBrowserCreatorImpl&) = delete;
  StartupBrowserCreatorImpl& operator=(const StartupBrowserCreatorImpl&) =
      delete;
  ~StartupBrowserCreatorImpl();

  // Opens `tabs` in `browser`, or, when `browser` is null, in a new normal
  // window of the profile that becomes the last active one and is kept for
  // TakeCreatedBrowser. The first tab opened is in the foreground, the rest
  // behind it. Returns the window used.
  Browser* OpenTabsInBrowser(Browser* browser, const StartupTabs& tabs);

  // The window OpenTabsInBrowser made, handed to the caller (the stand-in
  // has no native window to own it); null when it made none.
  std::unique_ptr<Browser> TakeCreatedBrowser();

 private:
  const raw_ptr<Profile> profile_;
  const chrome::startup::IsProcessStartup process_startup_;
  std::unique_ptr<Browser> created_browser_;
};

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_IMPL_H_
