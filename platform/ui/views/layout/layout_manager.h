// Stand-in for the platform's views::LayoutManager: sets the bounds of a host
// view's children and reports the host's preferred size.
#ifndef UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_
#define UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_

#include "ui/gfx/geometry/size.h"
#include "ui/views/layout/layout_types.h"

namespace views {

class View;

class LayoutManager {
 public:
  virtual ~LayoutManager() = default;

  virtual void Installed(View* host) {}
  virtual void Layout(View* host) = 0;
  // Includes the host's insets.
  virtual gfx::Size GetPreferredSize(const View* host) const = 0;
  virtual gfx::Size GetPreferredSize(const View* host,
                                     const SizeBounds& available_size) const {
    return GetPreferredSize(host);
  }
  virtual gfx::Size GetMinimumSize(const View* host) const {
    return GetPreferredSize(host);
  }
  virtual int GetPreferredHeightForWidth(const View* host, int width) const {
    return GetPreferredSize(host, SizeBounds(width, {})).height();
  }
  // What the host offers `child`; unbounded unless a layout says otherwise.
  virtual SizeBounds GetAvailableSize(const View* host,
                                      const View* view) const {
    return SizeBounds();
  }
  virtual void InvalidateLayout() {}
  virtual void ViewAdded(View* host, View* view) {}
  virtual void ViewRemoved(View* host, View* view) {}
  virtual void ViewVisibilitySet(View* host, View* view, bool visible) {}
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_
