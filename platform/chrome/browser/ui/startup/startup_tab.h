// Stand-in for the platform's StartupTab: one tab the start-up code is asked
// to open.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_TAB_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_TAB_H_

#include <vector>

#include "url/gurl.h"

struct StartupTab {
  explicit StartupTab(const GURL& url, bool use_opaque_initiator_origin = false)
      : url(url), use_opaque_initiator_origin(use_opaque_initiator_origin) {}

  GURL url;
  // The tab's navigation gets an opaque initiator origin (URLs from outside
  // the browser, such as the command line of a second launch).
  bool use_opaque_initiator_origin;
};

using StartupTabs = std::vector<StartupTab>;

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_TAB_H_
