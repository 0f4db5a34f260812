/*
 * Keeps a window's tabs in a vector of owning pointers beside the index of the active one, which
 * is kNoTab exactly when the strip is empty. Each change follows one path: note the old active tab
 * and index, edit the vector and index, build the selection record with SelectionFrom, then call
 * Notify, which updates visibility before it tells the observers. Closing and detaching share
 * RemoveAt and differ in the reason reported and in whether the returned tab is kept.
 */
#include "chrome/browser/ui/tabs/tab_strip_model.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "content/public/browser/web_contents.h"

TabStripModel::TabStripModel(Profile* profile) : profile_(profile) {}

TabStripModel::~TabStripModel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tabs go while the observers are still registered, so each close is reported before the final
  // destroyed call.
  CloseAllTabs();
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelDestroyed(this);
  }
}

void TabStripModel::AddObserver(TabStripModelObserver* observer) {
  observers_.AddObserver(observer);
}

void TabStripModel::RemoveObserver(TabStripModelObserver* observer) {
  observers_.RemoveObserver(observer);
}

content::WebContents* TabStripModel::GetActiveWebContents() const {
  // In an empty strip the index is -1, which fails the range check and gives null.
  return GetWebContentsAt(active_index_);
}

content::WebContents* TabStripModel::GetWebContentsAt(int index) const {
  return ContainsIndex(index) ? contents_[index].get() : nullptr;
}

int TabStripModel::GetIndexOfWebContents(
    const content::WebContents* contents) const {
  for (int i = 0; i < count(); ++i) {
    if (contents_[i].get() == contents) {
      return i;
    }
  }
  return kNoTab;
}

void TabStripModel::AppendWebContents(
    std::unique_ptr<content::WebContents> contents,
    bool foreground) {
  InsertWebContentsAt(count(), std::move(contents),
                      foreground ? ADD_ACTIVE : ADD_NONE);
}

int TabStripModel::InsertWebContentsAt(
    int index,
    std::unique_ptr<content::WebContents> contents,
    int add_types) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(contents);
  // The strip owns its tabs through unique_ptr, so the same tab held twice would be deleted twice.
  CHECK(GetIndexOfWebContents(contents.get()) == kNoTab);
  index = std::clamp(index, 0, count());
  // Taken before the move below empties `contents`; the notification still needs the pointer.
  content::WebContents* raw = contents.get();
  content::WebContents* old_active = GetActiveWebContents();
  const int old_index = active_index_;
  contents_.insert(contents_.begin() + index, std::move(contents));
  // The second condition makes the first tab of an empty strip active even with ADD_NONE.
  if ((add_types & ADD_ACTIVE) || active_index_ == kNoTab) {
    active_index_ = index;
  } else {
    // Keeps the index on the same tab: with tab 1 active, an insertion at 0 or 1 pushes it to 2,
    // while one at 2 leaves it alone.
    if (index <= active_index_) {
      ++active_index_;
    }
    // A background tab is not shown until it is activated.
    raw->SetVisibility(content::Visibility::HIDDEN);
  }
  TabStripModelChange::Insert insert;
  insert.contents.push_back({raw, index});
  Notify(TabStripModelChange(std::move(insert)),
         SelectionFrom(old_active, old_index));
  return index;
}

void TabStripModel::ActivateTabAt(int index,
                                  TabStripUserGestureDetails gesture_detail) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Activating the tab that is already active sends no notification.
  if (!ContainsIndex(index) || index == active_index_) {
    return;
  }
  content::WebContents* old_active = GetActiveWebContents();
  const int old_index = active_index_;
  active_index_ = index;
  // Must follow the index update, since SelectionFrom reads the new active tab from the model.
  TabStripSelectionChange selection = SelectionFrom(old_active, old_index);
  if (gesture_detail.type != TabStripUserGestureDetails::GestureType::kNone) {
    selection.reason = TabStripSelectionChange::CHANGE_REASON_USER_GESTURE;
  }
  Notify(TabStripModelChange(), selection);
}

void TabStripModel::CloseWebContentsAt(int index, uint32_t close_types) {
  // The stand-in keeps no history of closed tabs and runs no unload handlers,
  // so every close is immediate.
  RemoveAt(index, TabStripModelChange::RemoveReason::kDeleted);
}

void TabStripModel::DetachAndDeleteWebContentsAt(int index) {
  RemoveAt(index, TabStripModelChange::RemoveReason::kDeleted);
}

std::unique_ptr<content::WebContents>
TabStripModel::DetachWebContentsAtForInsertion(int index) {
  return RemoveAt(
      index, TabStripModelChange::RemoveReason::kInsertedIntoOtherTabStrip);
}

void TabStripModel::CloseAllTabs() {
  while (!empty()) {
    // Goes from the end, so the remaining tabs keep their indexes. With three tabs and the first
    // active, the active tab changes only at the last close.
    CloseWebContentsAt(count() - 1, CLOSE_NONE);
  }
}

std::unique_ptr<content::WebContents> TabStripModel::ReplaceWebContentsAt(
    int index,
    std::unique_ptr<content::WebContents> new_contents) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(new_contents);
  if (!ContainsIndex(index)) {
    // `new_contents` is destroyed on return.
    return nullptr;
  }
  content::WebContents* old_active = GetActiveWebContents();
  std::unique_ptr<content::WebContents> old_contents =
      std::exchange(contents_[index], std::move(new_contents));
  // The active index does not move, so old and new index are equal; the active tab counts as
  // changed only when `index` is the active one.
  Notify(TabStripModelChange(TabStripModelChange::Replace{
             old_contents.get(), contents_[index].get(), index}),
         SelectionFrom(old_active, active_index_));
  return old_contents;
}

int TabStripModel::MoveWebContentsAt(int index,
                                     int to_position,
                                     bool select_after_move) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return kNoTab;
  }
  // The target is the position after the tab has been taken out, so count() - 1 is the highest:
  // moving 0 to 2 in A, B, C gives B, C, A.
  to_position = std::clamp(to_position, 0, count() - 1);
  content::WebContents* old_active = GetActiveWebContents();
  const int old_index = active_index_;
  // The erased slot is already empty, so erasing it destroys no tab.
  std::unique_ptr<content::WebContents> moved = std::move(contents_[index]);
  contents_.erase(contents_.begin() + index);
  contents_.insert(contents_.begin() + to_position, std::move(moved));
  if (select_after_move) {
    active_index_ = to_position;
  } else {
    // Looks the active tab up again, because the move may have shifted it whether or not it was
    // the one moved.
    active_index_ = GetIndexOfWebContents(old_active);
  }
  if (index != to_position) {
    Notify(TabStripModelChange(TabStripModelChange::Move{
               contents_[to_position].get(), index, to_position}),
           SelectionFrom(old_active, old_index));
  } else if (active_index_ != old_index) {
    // The tab stayed in place but was selected, so observers get a selection-only change.
    Notify(TabStripModelChange(), SelectionFrom(old_active, old_index));
  }
  return to_position;
}

TabStripSelectionChange TabStripModel::SelectionFrom(
    content::WebContents* old_contents,
    int old_index) const {
  TabStripSelectionChange selection;
  selection.old_contents = old_contents;
  selection.old_index = old_index;
  selection.new_contents = GetActiveWebContents();
  selection.new_index = active_index_;
  return selection;
}

std::unique_ptr<content::WebContents> TabStripModel::RemoveAt(
    int index,
    TabStripModelChange::RemoveReason reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return nullptr;
  }
  content::WebContents* old_active = GetActiveWebContents();
  const int old_index = active_index_;
  // Holding the tab here keeps it alive through Notify; it is destroyed later if the caller drops
  // the result.
  std::unique_ptr<content::WebContents> removed = std::move(contents_[index]);
  contents_.erase(contents_.begin() + index);
  if (contents_.empty()) {
    active_index_ = kNoTab;
  } else if (index < active_index_) {
    // The same tab stays active one place further left: with tab 2 active, closing tab 0 makes the
    // index 1.
    --active_index_;
  } else if (index == active_index_) {
    // The tab that slid into the closed tab's place, or the new last tab.
    active_index_ = std::min(index, count() - 1);
  }
  TabStripModelChange::Remove remove;
  remove.contents.push_back({removed.get(), index, reason});
  Notify(TabStripModelChange(std::move(remove)),
         SelectionFrom(old_active, old_index));
  return removed;
}

void TabStripModel::Notify(const TabStripModelChange& change,
                           const TabStripSelectionChange& selection) {
  // The window shows its active tab only.
  if (selection.active_tab_changed()) {
    // A tab that was just removed or replaced is no longer in the strip, and its visibility is
    // left as it was.
    if (selection.old_contents &&
        GetIndexOfWebContents(selection.old_contents) != kNoTab) {
      selection.old_contents->SetVisibility(content::Visibility::HIDDEN);
    }
    if (selection.new_contents) {
      selection.new_contents->SetVisibility(content::Visibility::VISIBLE);
    }
  }
  // Visibility is already updated here, so observers see the state that goes with the change.
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelChanged(this, change, selection);
  }
}
