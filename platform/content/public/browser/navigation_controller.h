// Stand-in for the platform's content::NavigationController: a tab's session
// history (its entries and the one last committed) and the history
// navigations. Owned by its tab; UI thread only.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_

#include <memory>
#include <vector>

#include "content/public/browser/navigation_entry.h"

namespace content {

class WebContents;

class NavigationController {
 public:
  explicit NavigationController(WebContents* web_contents);
  NavigationController(const NavigationController&) = delete;
  NavigationController& operator=(const NavigationController&) = delete;
  ~NavigationController();

  // Null when nothing has committed.
  NavigationEntry* GetLastCommittedEntry();
  const NavigationEntry* GetLastCommittedEntry() const;
  int GetLastCommittedEntryIndex() const { return last_committed_index_; }
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  NavigationEntry* GetEntryAtIndex(int index);

  bool CanGoBack() const;
  bool CanGoForward() const;
  void GoBack();
  void GoForward();
  // A history navigation to the entry at `index`; an index out of range or
  // the current one does nothing.
  void GoToIndex(int index);

 private:
  friend class WebContents;

  // Drops the entries after the current one and adds `entry` as the new
  // current one.
  void CommitNewEntry(std::unique_ptr<NavigationEntry> entry);
  // Keeps at most `limit` cached pages, dropping those farthest from the
  // current entry first.
  void EvictCachedPages(size_t limit);
  void DropCachedPages();

  WebContents* const web_contents_;
  std::vector<std::unique_ptr<NavigationEntry>> entries_;
  int last_committed_index_ = -1;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
