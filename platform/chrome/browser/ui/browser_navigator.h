// Stand-in for the platform's browser navigator (Navigate with NavigateParams):
// opens a URL in a browser window's tab strip, choosing or creating the target
// tab by the disposition. A navigation for a profile without a window opens
// no tab (the stand-in makes no windows of its own); every tab the navigator
// opens, window or not, is kept in order so that callers and the shell can
// see them.
#ifndef CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_
#define CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_

#include <optional>
#include <vector>

#include "chrome/browser/ui/browser_navigator_params.h"
#include "url/gurl.h"
#include "url/origin.h"

class Profile;

// A tab opened by Navigate, with the initiator of its navigation.
struct OpenedTab {
  Profile* profile;
  GURL url;
  bool foreground;
  std::optional<url::Origin> initiator_origin;
  bool is_renderer_initiated;
  int initiator_process_id;
  std::optional<blink::LocalFrameToken> initiator_frame_token;
  scoped_refptr<content::SiteInstance> source_site_instance;
};

// UI thread. With a window (`params->browser`, or the profile's last active
// normal window): CURRENT_TAB navigates the source tab (or the active tab,
// or a new tab of an empty window); NEW_FOREGROUND_TAB and NEW_BACKGROUND_TAB
// insert a new tab. New windows, popups and the other dispositions are
// refused with an error log.
void Navigate(NavigateParams* params);
// The tabs opened so far, oldest first.
const std::vector<OpenedTab>& GetOpenedTabs();
void ClearOpenedTabsForTesting();

#endif  // CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_
