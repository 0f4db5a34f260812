/*
 * Finds windows by linear scans over the BrowserList. Profile lookups walk the activation order,
 * most recent first; only the tabbed lookup then falls back to creation order, so it can return a
 * window that was never active. The tab lookup asks the windows' tab strips in creation order.
 */
#include "chrome/browser/ui/browser_finder.h"

#include <cstddef>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"

namespace chrome {

namespace {

// Browsers ordered by activation, then the never-active ones, newest first.
template <typename Predicate>
Browser* FindBrowser(Predicate matches) {
  const BrowserList* list = BrowserList::GetInstance();
  for (Browser* browser : list->browsers_ordered_by_activation()) {
    if (matches(browser)) {
      return browser;
    }
  }
  // Testing `i` before the decrement keeps the unsigned index from wrapping: with size 3 the body
  // sees 2, 1, 0, and an empty list skips it.
  for (size_t i = list->size(); i-- > 0;) {
    if (matches(list->get(i))) {
      return list->get(i);
    }
  }
  return nullptr;
}

}  // namespace

Browser* FindBrowserWithTab(const content::WebContents* web_contents) {
  if (!web_contents) {
    return nullptr;
  }
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(web_contents) !=
        TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}

Browser* FindTabbedBrowser(Profile* profile, bool match_original_profiles) {
  return FindBrowser([profile](Browser* browser) {
    return browser->profile() == profile && browser->is_type_normal();
  });
}

Browser* FindLastActiveWithProfile(Profile* profile) {
  const BrowserList* list = BrowserList::GetInstance();
  for (Browser* browser : list->browsers_ordered_by_activation()) {
    if (browser->profile() == profile) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace chrome
