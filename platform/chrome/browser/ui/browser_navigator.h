// Stand-in for the platform's browser navigator (Navigate with NavigateParams):
// opens a URL for a profile in a tab. The stand-in has no windows; it keeps the
// tabs it opened, in order, so that callers and the shell can see them.
#ifndef CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_
#define CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_

#include <vector>

#include "url/gurl.h"

class Profile;

enum class WindowOpenDisposition { NEW_FOREGROUND_TAB, NEW_BACKGROUND_TAB };

namespace ui {
enum PageTransition {
  PAGE_TRANSITION_LINK = 0,
  PAGE_TRANSITION_AUTO_TOPLEVEL = 6
};
}  // namespace ui

struct NavigateParams {
  NavigateParams(Profile* profile,
                 const GURL& url,
                 ui::PageTransition transition)
      : initiating_profile(profile), url(url), transition(transition) {}

  Profile* initiating_profile;
  GURL url;
  ui::PageTransition transition;
  WindowOpenDisposition disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  enum WindowAction { NO_ACTION, SHOW_WINDOW };
  WindowAction window_action = NO_ACTION;
};

// A tab opened by Navigate.
struct OpenedTab {
  Profile* profile;
  GURL url;
  bool foreground;
};

// UI thread.
void Navigate(NavigateParams* params);
// The tabs opened so far, oldest first.
const std::vector<OpenedTab>& GetOpenedTabs();
void ClearOpenedTabsForTesting();

#endif  // CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_
