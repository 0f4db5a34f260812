// Stand-in for the platform's TabStripModelObserver and the change records it
// receives: what was inserted, removed, moved or replaced in a window's tab
// strip, and how the active tab changed with it.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_OBSERVER_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_OBSERVER_H_

#include <variant>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/observer_list_types.h"

class TabStripModel;

namespace content {
class WebContents;
}

class TabStripModelChange {
 public:
  enum Type { kSelectionOnly, kInserted, kRemoved, kMoved, kReplaced };

  struct ContentsWithIndex {
    raw_ptr<content::WebContents> contents;
    int index;
  };

  // Tabs inserted, in increasing index order.
  struct Insert {
    std::vector<ContentsWithIndex> contents;
  };

  enum class RemoveReason {
    // The tab is destroyed after the notification.
    kDeleted,
    // The tab lives on, handed to the caller that detached it.
    kInsertedIntoOtherTabStrip,
  };

  struct RemovedTab {
    raw_ptr<content::WebContents> contents;
    // The index the tab had before it was removed.
    int index;
    RemoveReason remove_reason;
  };

  // Tabs removed; each is still alive during the notification.
  struct Remove {
    std::vector<RemovedTab> contents;
  };

  struct Move {
    raw_ptr<content::WebContents> contents;
    int from_index;
    int to_index;
  };

  // The old contents is still alive during the notification.
  struct Replace {
    raw_ptr<content::WebContents> old_contents;
    raw_ptr<content::WebContents> new_contents;
    int index;
  };

  TabStripModelChange() = default;
  explicit TabStripModelChange(Insert delta) : delta_(std::move(delta)) {}
  explicit TabStripModelChange(Remove delta) : delta_(std::move(delta)) {}
  explicit TabStripModelChange(Move delta) : delta_(delta) {}
  explicit TabStripModelChange(Replace delta) : delta_(delta) {}
  TabStripModelChange(const TabStripModelChange&) = delete;
  TabStripModelChange& operator=(const TabStripModelChange&) = delete;

  Type type() const { return static_cast<Type>(delta_.index()); }
  // Each is null unless the change is of its type.
  const Insert* GetInsert() const { return std::get_if<Insert>(&delta_); }
  const Remove* GetRemove() const { return std::get_if<Remove>(&delta_); }
  const Move* GetMove() const { return std::get_if<Move>(&delta_); }
  const Replace* GetReplace() const { return std::get_if<Replace>(&delta_); }

 private:
  // Alternatives in the order of Type.
  std::variant<std::monostate, Insert, Remove, Move, Replace> delta_;
};

// How the active tab changed with a tab-strip change. The stand-in has no
// multi-selection: the selection is the active tab.
struct TabStripSelectionChange {
  enum ChangeReason { CHANGE_REASON_NONE, CHANGE_REASON_USER_GESTURE };

  bool active_tab_changed() const { return old_contents != new_contents; }
  bool selection_changed() const {
    return active_tab_changed() || old_index != new_index;
  }

  // Null when there was (or is) no active tab.
  raw_ptr<content::WebContents> old_contents = nullptr;
  raw_ptr<content::WebContents> new_contents = nullptr;
  // TabStripModel::kNoTab when there was (or is) no active tab.
  int old_index = -1;
  int new_index = -1;
  ChangeReason reason = CHANGE_REASON_NONE;
};

class TabStripModelObserver : public base::CheckedObserver {
 public:
  // One call for every change of the tab strip, after the model reflects it.
  virtual void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) {}
  // The model is being destroyed; its tabs are already gone.
  virtual void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {}

 protected:
  ~TabStripModelObserver() override = default;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_OBSERVER_H_
