// Stand-in for the platform's TabHelpers: the list of per-tab attachments made
// for every tab a browser window gets, before the tab joins the tab strip.
// UI thread.
#ifndef CHROME_BROWSER_UI_TAB_HELPERS_H_
#define CHROME_BROWSER_UI_TAB_HELPERS_H_

namespace content {
class WebContents;
}

class TabHelpers {
 public:
  TabHelpers() = delete;

  // Attaches what `web_contents` does not have yet; a second call adds
  // nothing.
  static void AttachTabHelpers(content::WebContents* web_contents);
};

#endif  // CHROME_BROWSER_UI_TAB_HELPERS_H_
