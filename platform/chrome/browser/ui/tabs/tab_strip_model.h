// Stand-in for the platform's TabStripModel: the ordered tabs of one browser
// window, which of them is active, and the notifications of every change.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"

class Profile;

namespace content {
class WebContents;
}

// What made the active tab change.
struct TabStripUserGestureDetails {
  enum class GestureType { kMouse, kKeyboard, kTouch, kTabMenu, kOther, kNone };

  explicit TabStripUserGestureDetails(GestureType type) : type(type) {}

  GestureType type;
};

// Owned by its browser window; owns its tabs. UI thread only. Observers are
// told of every change once the model reflects it; removed and replaced tabs
// are still alive during that notification.
class TabStripModel {
 public:
  static constexpr int kNoTab = -1;

  // Flags of InsertWebContentsAt.
  enum AddTabTypes {
    ADD_NONE = 0,
    // The new tab becomes the active tab.
    ADD_ACTIVE = 1 << 0,
    // The tab goes exactly at the index given (otherwise it is clamped).
    ADD_FORCE_INDEX = 1 << 2,
  };

  // Flags of CloseWebContentsAt.
  enum CloseTypes {
    CLOSE_NONE = 0,
    CLOSE_USER_GESTURE = 1 << 0,
    CLOSE_CREATE_HISTORICAL_TAB = 1 << 1,
  };

  explicit TabStripModel(Profile* profile);
  TabStripModel(const TabStripModel&) = delete;
  TabStripModel& operator=(const TabStripModel&) = delete;
  // Closes every tab (telling observers), then OnTabStripModelDestroyed.
  ~TabStripModel();

  Profile* profile() const { return profile_; }

  void AddObserver(TabStripModelObserver* observer);
  void RemoveObserver(TabStripModelObserver* observer);

  int count() const { return static_cast<int>(contents_.size()); }
  bool empty() const { return contents_.empty(); }
  bool ContainsIndex(int index) const { return index >= 0 && index < count(); }
  // kNoTab when the strip is empty.
  int active_index() const { return active_index_; }
  // Null when the strip is empty.
  content::WebContents* GetActiveWebContents() const;
  // Null for an index outside the strip.
  content::WebContents* GetWebContentsAt(int index) const;
  // kNoTab when `contents` is not in this strip.
  int GetIndexOfWebContents(const content::WebContents* contents) const;

  // Adds `contents` at the end; `foreground` makes it the active tab. The
  // first tab of an empty strip always becomes active.
  void AppendWebContents(std::unique_ptr<content::WebContents> contents,
                         bool foreground);
  // Inserts `contents` at `index` (clamped to [0, count()]) with `add_types`
  // (AddTabTypes); returns the index it got.
  int InsertWebContentsAt(int index,
                          std::unique_ptr<content::WebContents> contents,
                          int add_types);

  // Makes the tab at `index` active; nothing for an index outside the strip.
  void ActivateTabAt(
      int index,
      TabStripUserGestureDetails gesture_detail = TabStripUserGestureDetails(
          TabStripUserGestureDetails::GestureType::kNone));

  // Removes and destroys the tab at `index` (`close_types`: CloseTypes).
  // When it was active, the tab that took its place becomes active (the one
  // before it when it was the last). Nothing for an index outside the strip.
  void CloseWebContentsAt(int index, uint32_t close_types);
  void DetachAndDeleteWebContentsAt(int index);
  // Removes the tab at `index` and hands it to the caller; null for an index
  // outside the strip.
  std::unique_ptr<content::WebContents> DetachWebContentsAtForInsertion(
      int index);
  void CloseAllTabs();

  // Puts `new_contents` in place of the tab at `index` and returns the old
  // one (null, and `new_contents` dropped, for an index outside the strip).
  std::unique_ptr<content::WebContents> ReplaceWebContentsAt(
      int index,
      std::unique_ptr<content::WebContents> new_contents);

  // Moves the tab at `index` to `to_position` (clamped); returns its new
  // index, or kNoTab for an index outside the strip.
  int MoveWebContentsAt(int index, int to_position, bool select_after_move);

 private:
  TabStripSelectionChange SelectionFrom(content::WebContents* old_contents,
                                        int old_index) const;
  std::unique_ptr<content::WebContents> RemoveAt(
      int index,
      TabStripModelChange::RemoveReason reason);
  void Notify(const TabStripModelChange& change,
              const TabStripSelectionChange& selection);

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<Profile> profile_;
  std::vector<std::unique_ptr<content::WebContents>> contents_;
  int active_index_ = kNoTab;
  base::ObserverList<TabStripModelObserver> observers_;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
