// The browser's start-up as the framework's entry point runs it: the speech
// utility process, the content clients, the additions' hooks and preferences,
// then the browser itself until `task` (what the launcher asked for) is done.
#ifndef FRAMEWORK_WELM_STARTUP_H_
#define FRAMEWORK_WELM_STARTUP_H_

#include "base/command_line.h"
#include "chrome/browser/chrome_browser_main.h"

namespace welm {

// The exit code of the run. `command_line` is the process's.
int RunWelmBrowser(const base::CommandLine& command_line,
                   chrome::BrowserTask task);

}  // namespace welm

#endif  // FRAMEWORK_WELM_STARTUP_H_
