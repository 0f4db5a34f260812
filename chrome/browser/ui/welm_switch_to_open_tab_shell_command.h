// The shell's "tabs" road: opens start-up URLs in a new window as the first
// launch of the process does, then hands the same URLs to the running window
// as a second launch would, which switches to the tabs already open and shows
// the switch toast; "--open-anyway" then presses the toast's button. UI
// thread.
#ifndef CHROME_BROWSER_UI_WELM_SWITCH_TO_OPEN_TAB_SHELL_COMMAND_H_
#define CHROME_BROWSER_UI_WELM_SWITCH_TO_OPEN_TAB_SHELL_COMMAND_H_

#include <ostream>
#include <string>

#include "base/command_line.h"

class GURL;
class Profile;

namespace content {
class WebContents;
}

// The tab's URL as the browser shows it (internal pages under the product's
// scheme).
std::string ShownTabUrl(content::WebContents* tab);

// " (loads URL)" when the browser URL handler rewrites a navigation to `url`,
// else empty.
std::string UrlHandlerLoadsNote(const GURL& url, Profile* profile);

// Prints the window's tabs after each step to `out`, errors to `err`; returns
// the exit code: 0, or 1 when no valid URL was given.
int RunSwitchToOpenTabCommand(const base::CommandLine& command_line,
                              Profile* profile,
                              std::ostream& out,
                              std::ostream& err);

#endif  // CHROME_BROWSER_UI_WELM_SWITCH_TO_OPEN_TAB_SHELL_COMMAND_H_
