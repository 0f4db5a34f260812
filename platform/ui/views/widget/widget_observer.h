// Stand-in for the platform's views::WidgetObserver.
#ifndef UI_VIEWS_WIDGET_WIDGET_OBSERVER_H_
#define UI_VIEWS_WIDGET_WIDGET_OBSERVER_H_

#include "base/observer_list_types.h"
#include "ui/gfx/geometry/rect.h"

namespace views {

class Widget;

class WidgetObserver : public base::CheckedObserver {
 public:
  // Close() was called; the window goes on the widget's next turn.
  virtual void OnWidgetClosing(Widget* widget) {}
  // The window is about to go: the widget and its views are still whole.
  virtual void OnWidgetDestroying(Widget* widget) {}
  virtual void OnWidgetDestroyed(Widget* widget) {}
  virtual void OnWidgetVisibilityChanged(Widget* widget, bool visible) {}
  virtual void OnWidgetActivationChanged(Widget* widget, bool active) {}
  virtual void OnWidgetBoundsChanged(Widget* widget,
                                     const gfx::Rect& new_bounds) {}

 protected:
  ~WidgetObserver() override = default;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_OBSERVER_H_
