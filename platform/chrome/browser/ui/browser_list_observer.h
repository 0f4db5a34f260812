// Stand-in for the platform's BrowserListObserver: browser windows coming,
// going and being activated.
#ifndef CHROME_BROWSER_UI_BROWSER_LIST_OBSERVER_H_
#define CHROME_BROWSER_UI_BROWSER_LIST_OBSERVER_H_

#include "base/observer_list_types.h"

class Browser;

class BrowserListObserver : public base::CheckedObserver {
 public:
  // `browser` was made and is in the list.
  virtual void OnBrowserAdded(Browser* browser) {}
  // `browser` left the list and is being destroyed.
  virtual void OnBrowserRemoved(Browser* browser) {}
  // `browser` became the last active window.
  virtual void OnBrowserSetLastActive(Browser* browser) {}
  // `browser` is no longer the active window.
  virtual void OnBrowserNoLongerActive(Browser* browser) {}

 protected:
  ~BrowserListObserver() override = default;
};

#endif  // CHROME_BROWSER_UI_BROWSER_LIST_OBSERVER_H_
