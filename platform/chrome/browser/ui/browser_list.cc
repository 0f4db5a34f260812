/*
 * Keeps two vectors of unowned window pointers: all registered windows in creation order, and
 * those ever activated, most recent first. Adding, removing and activating a window update the
 * vectors before any observer is told, so observers read the new state. A window has to be added
 * before it can be made last active.
 */
#include "chrome/browser/ui/browser_list.h"

#include <algorithm>

#include "base/check.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser_list_observer.h"

namespace {

// Does nothing when `browser` is absent, as a never-activated window is from the activation order.
void EraseBrowser(BrowserList::BrowserVector& browsers, Browser* browser) {
  auto it = std::find(browsers.begin(), browsers.end(), browser);
  if (it != browsers.end()) {
    browsers.erase(it);
  }
}

}  // namespace

// static
BrowserList* BrowserList::GetInstance() {
  static base::NoDestructor<BrowserList> instance;
  return instance.get();
}

BrowserList::BrowserList() = default;
BrowserList::~BrowserList() = default;

// static
void BrowserList::AddBrowser(Browser* browser) {
  BrowserList* list = GetInstance();
  CHECK(std::find(list->browsers_.begin(), list->browsers_.end(), browser) ==
        list->browsers_.end());
  list->browsers_.push_back(browser);
  for (BrowserListObserver& observer : list->observers_) {
    observer.OnBrowserAdded(browser);
  }
}

// static
void BrowserList::RemoveBrowser(Browser* browser) {
  BrowserList* list = GetInstance();
  // Dropping the entry here lets GetLastActive fall back to the window active before: [B, A]
  // becomes [A] when B goes.
  EraseBrowser(list->browsers_ordered_by_activation_, browser);
  EraseBrowser(list->browsers_, browser);
  for (BrowserListObserver& observer : list->observers_) {
    observer.OnBrowserRemoved(browser);
  }
}

// static
void BrowserList::AddObserver(BrowserListObserver* observer) {
  GetInstance()->observers_.AddObserver(observer);
}

// static
void BrowserList::RemoveObserver(BrowserListObserver* observer) {
  GetInstance()->observers_.RemoveObserver(observer);
}

// static
void BrowserList::SetLastActive(Browser* browser) {
  BrowserList* list = GetInstance();
  CHECK(std::find(list->browsers_.begin(), list->browsers_.end(), browser) !=
        list->browsers_.end());
  // Erasing before inserting keeps each window in the order once: activating A in [B, A] gives [A,
  // B], not [A, B, A].
  EraseBrowser(list->browsers_ordered_by_activation_, browser);
  list->browsers_ordered_by_activation_.insert(
      list->browsers_ordered_by_activation_.begin(), browser);
  for (BrowserListObserver& observer : list->observers_) {
    observer.OnBrowserSetLastActive(browser);
  }
}

// static
void BrowserList::NotifyBrowserNoLongerActive(Browser* browser) {
  for (BrowserListObserver& observer : GetInstance()->observers_) {
    observer.OnBrowserNoLongerActive(browser);
  }
}

Browser* BrowserList::GetLastActive() const {
  return browsers_ordered_by_activation_.empty()
             ? nullptr
             : browsers_ordered_by_activation_.front();
}
