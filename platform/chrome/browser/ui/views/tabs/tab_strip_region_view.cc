/*
 * Places a tab strip and a new tab button side by side. Preferred and minimum sizes are the
 * strip's plus the button's fixed width, and Layout gives the strip what the button leaves.
 */
#include "chrome/browser/ui/views/tabs/tab_strip_region_view.h"

#include <algorithm>
#include <utility>

#include "ui/base/metadata/metadata_impl_macros.h"

TabStripRegionView::TabStripRegionView(std::unique_ptr<views::View> tab_strip)
    : tab_strip_view_(AddChildView(std::move(tab_strip))),
      new_tab_button_(AddChildView(std::make_unique<views::View>())) {}

TabStripRegionView::~TabStripRegionView() = default;

gfx::Size TabStripRegionView::CalculatePreferredSize(
    const views::SizeBounds& available_size) const {
  const gfx::Size strip = tab_strip_view_->GetPreferredSize();
  return gfx::Size(strip.width() + kNewTabButtonWidth, strip.height());
}

gfx::Size TabStripRegionView::GetMinimumSize() const {
  const gfx::Size strip = tab_strip_view_->GetMinimumSize();
  return gfx::Size(strip.width() + kNewTabButtonWidth, strip.height());
}

void TabStripRegionView::Layout(PassKey) {
  // If the region is narrower than the button, the strip gets 0 and the button the whole width.
  const int strip_width = std::max(0, width() - kNewTabButtonWidth);
  tab_strip_view_->SetBoundsRect(gfx::Rect(0, 0, strip_width, height()));
  new_tab_button_->SetBoundsRect(gfx::Rect(
      strip_width, 0, std::min(width(), kNewTabButtonWidth), height()));
}

// Passes a change in the strip's size up, so that the region's own parent can lay out again.
void TabStripRegionView::ChildPreferredSizeChanged(views::View* child) {
  PreferredSizeChanged();
}

BEGIN_METADATA(TabStripRegionView)
END_METADATA
