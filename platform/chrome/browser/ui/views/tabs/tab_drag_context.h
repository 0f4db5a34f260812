// Stand-in for the platform's TabDragContext and TabDragController: the tab
// strip's record of a tab drag. A drag controller exists from the start of a
// drag until its end animation has finished; the drag session is active only
// while the user actually drags. UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_TAB_DRAG_CONTEXT_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_TAB_DRAG_CONTEXT_H_

#include <memory>

class TabDragController {
 public:
  bool active() const { return active_; }
  void set_active(bool active) { active_ = active; }

 private:
  bool active_ = true;
};

class TabDragContext {
 public:
  TabDragContext() = default;
  TabDragContext(const TabDragContext&) = delete;
  TabDragContext& operator=(const TabDragContext&) = delete;

  bool IsDragSessionActive() const {
    return drag_controller_ && drag_controller_->active();
  }
  // Null when no drag is running or ending.
  TabDragController* GetDragController() const {
    return drag_controller_.get();
  }

  // The user starts dragging a tab.
  void StartDrag() { drag_controller_ = std::make_unique<TabDragController>(); }
  // The user lets go; the controller stays until the end animation is over.
  void EndDrag() {
    if (drag_controller_) {
      drag_controller_->set_active(false);
    }
  }
  void DestroyDragController() { drag_controller_.reset(); }

 private:
  std::unique_ptr<TabDragController> drag_controller_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_TAB_DRAG_CONTEXT_H_
