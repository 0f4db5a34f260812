/*
 * Keeps a tab's history as a list of entries plus the index of the committed one, -1 before the
 * first commit. Back and forward moves go through GoToIndex, which hands the navigation to the
 * WebContents and leaves the index as it is. Pages cached for the back-forward cache live in the
 * entries, so removing an entry also destroys its page.
 */
#include "content/public/browser/navigation_controller.h"

#include <utility>

#include "content/public/browser/page.h"
#include "content/public/browser/web_contents.h"

namespace content {

NavigationEntry::NavigationEntry(const GURL& url) : url_(url) {}

NavigationEntry::~NavigationEntry() = default;

NavigationController::NavigationController(WebContents* web_contents)
    : web_contents_(web_contents) {}

NavigationController::~NavigationController() = default;

NavigationEntry* NavigationController::GetLastCommittedEntry() {
  return last_committed_index_ < 0 ? nullptr
                                   : entries_[last_committed_index_].get();
}

const NavigationEntry* NavigationController::GetLastCommittedEntry() const {
  return last_committed_index_ < 0 ? nullptr
                                   : entries_[last_committed_index_].get();
}

NavigationEntry* NavigationController::GetEntryAtIndex(int index) {
  return index < 0 || index >= GetEntryCount() ? nullptr
                                               : entries_[index].get();
}

bool NavigationController::CanGoBack() const {
  return last_committed_index_ > 0;
}

bool NavigationController::CanGoForward() const {
  return last_committed_index_ + 1 < GetEntryCount();
}

void NavigationController::GoBack() {
  GoToIndex(last_committed_index_ - 1);
}

void NavigationController::GoForward() {
  GoToIndex(last_committed_index_ + 1);
}

void NavigationController::GoToIndex(int index) {
  // The lookup also covers GoBack on the first entry (index -1) and GoForward on the last, which
  // both end here.
  if (!GetEntryAtIndex(index) || index == last_committed_index_) {
    return;
  }
  web_contents_->NavigateToEntry(index);
}

void NavigationController::CommitNewEntry(
    std::unique_ptr<NavigationEntry> entry) {
  // With five entries and index 1, this keeps entries 0 and 1, and the new one becomes index 2. On
  // the first commit the size is -1 + 1 = 0.
  entries_.resize(last_committed_index_ + 1);
  entries_.push_back(std::move(entry));
  last_committed_index_ = GetEntryCount() - 1;
}

void NavigationController::EvictCachedPages(size_t limit) {
  size_t cached = 0;
  for (const auto& entry : entries_) {
    cached += entry->cached_page_ ? 1 : 0;
  }
  // Farthest from the current entry first, on either side.
  int back = 0;
  int forward = GetEntryCount() - 1;
  while (cached > limit && back <= forward) {
    // Compares the distances of the two ends from the current entry; a tie takes the back one.
    // With five entries and index 1, the order is 4 (1 against 3), 3 (1 against 2), then 0 (1
    // against 1).
    const bool take_back = last_committed_index_ - back >=
                           forward - last_committed_index_;
    std::unique_ptr<Page>& slot =
        entries_[take_back ? back++ : forward--]->cached_page_;
    // Entries without a cached page are passed over and do not lower the count.
    if (slot) {
      slot.reset();
      --cached;
    }
  }
}

void NavigationController::DropCachedPages() {
  for (auto& entry : entries_) {
    entry->cached_page_.reset();
  }
}

}  // namespace content
