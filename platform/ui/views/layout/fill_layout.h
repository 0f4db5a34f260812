// Stand-in for the platform's views::FillLayout: every visible child fills
// the host's contents bounds.
#ifndef UI_VIEWS_LAYOUT_FILL_LAYOUT_H_
#define UI_VIEWS_LAYOUT_FILL_LAYOUT_H_

#include "ui/views/layout/layout_manager.h"

namespace views {

class FillLayout : public LayoutManager {
 public:
  FillLayout();
  FillLayout(const FillLayout&) = delete;
  FillLayout& operator=(const FillLayout&) = delete;
  ~FillLayout() override;

  // Whether hidden children count towards the preferred size (they do by
  // default, as on the platform).
  void SetIncludeHiddenViews(bool include) { include_hidden_views_ = include; }

  // LayoutManager:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
  gfx::Size GetPreferredSize(const View* host,
                             const SizeBounds& available_size) const override;
  gfx::Size GetMinimumSize(const View* host) const override;
  SizeBounds GetAvailableSize(const View* host,
                              const View* view) const override;

 private:
  bool include_hidden_views_ = true;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_FILL_LAYOUT_H_
