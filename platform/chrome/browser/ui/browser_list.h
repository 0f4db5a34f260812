// Stand-in for the platform's BrowserList: every browser window of the
// process, in creation order, and the order in which they were last active.
#ifndef CHROME_BROWSER_UI_BROWSER_LIST_H_
#define CHROME_BROWSER_UI_BROWSER_LIST_H_

#include <cstddef>
#include <vector>

#include "base/no_destructor.h"
#include "base/observer_list.h"

class Browser;
class BrowserListObserver;

// Process-wide, made on first use and never destroyed; UI thread only.
class BrowserList {
 public:
  using BrowserVector = std::vector<Browser*>;
  using const_iterator = BrowserVector::const_iterator;

  static BrowserList* GetInstance();

  BrowserList(const BrowserList&) = delete;
  BrowserList& operator=(const BrowserList&) = delete;

  // Called by Browser on construction and destruction.
  static void AddBrowser(Browser* browser);
  static void RemoveBrowser(Browser* browser);

  static void AddObserver(BrowserListObserver* observer);
  static void RemoveObserver(BrowserListObserver* observer);

  // Makes `browser` (which must be in the list) the last active window.
  static void SetLastActive(Browser* browser);
  // `browser` lost activation; it stays the last active window.
  static void NotifyBrowserNoLongerActive(Browser* browser);

  // Null when there is no browser window or none was ever active.
  Browser* GetLastActive() const;

  const_iterator begin() const { return browsers_.begin(); }
  const_iterator end() const { return browsers_.end(); }
  bool empty() const { return browsers_.empty(); }
  size_t size() const { return browsers_.size(); }
  Browser* get(size_t index) const { return browsers_[index]; }

  // The windows that were ever active, most recent first.
  const BrowserVector& browsers_ordered_by_activation() const {
    return browsers_ordered_by_activation_;
  }

 private:
  friend class base::NoDestructor<BrowserList>;
  BrowserList();
  ~BrowserList();

  BrowserVector browsers_;
  BrowserVector browsers_ordered_by_activation_;
  base::ObserverList<BrowserListObserver> observers_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_LIST_H_
