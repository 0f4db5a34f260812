// The additions' places in the platform's start-up: their preferences and start-up hooks, handed
// to the browser main by the framework's entry point.
#ifndef FRAMEWORK_WELM_BROWSER_HOOKS_H_
#define FRAMEWORK_WELM_BROWSER_HOOKS_H_

#include "chrome/browser/chrome_browser_main.h"

namespace welm {

chrome::BrowserHooks MakeBrowserHooks();

}  // namespace welm

#endif  // FRAMEWORK_WELM_BROWSER_HOOKS_H_
