/*
 * Sizes and paints a row of equal-width tabs known only by their number. Adding or closing a tab
 * changes the count and signals a new preferred size; Layout then derives the shared tab width,
 * which OnPaint uses to place the tabs. Closing by mouse freezes both the strip's width and the
 * tab width until the pointer leaves.
 */
#include "chrome/browser/ui/views/tabs/tab_strip.h"

#include <algorithm>
#include <utility>

#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"

TabStrip::TabStrip() = default;

TabStrip::~TabStrip() = default;

void TabStrip::AddTab() {
  ++tab_count_;
  PreferredSizeChanged();
}

void TabStrip::CloseTab(bool by_mouse) {
  if (tab_count_ == 0) {
    return;
  }
  if (by_mouse && !tab_container_.InTabClose()) {
    // Read before the mode is entered and the count drops, because CalculatePreferredSize returns
    // this very field once the mode is on. With 3 tabs it holds 720, and stays 720 with 2 left.
    // Further mouse closes skip this block and keep the first values.
    width_in_tab_close_ = GetPreferredSize().width();
    tab_container_.EnterTabClosingMode(current_tab_width_);
  }
  --tab_count_;
  PreferredSizeChanged();
}

void TabStrip::OnMouseExitedTabStrip() {
  if (!tab_container_.InTabClose()) {
    return;
  }
  tab_container_.ExitTabClosingMode();
  PreferredSizeChanged();
}

void TabStrip::SetAvailableWidthCallback(
    base::RepeatingCallback<int()> callback) {
  available_width_callback_ = std::move(callback);
}

int TabStrip::GetAvailableWidthForTabStrip() const {
  // The callback wins over the parent's offer; the strip's own width is the last resort when the
  // parent sets no bound.
  if (available_width_callback_) {
    return available_width_callback_.Run();
  }
  if (parent()) {
    const views::SizeBound offered = parent()->GetAvailableSize(this).width();
    if (offered.is_bounded()) {
      return offered.value();
    }
  }
  return width();
}

gfx::Size TabStrip::CalculatePreferredSize(
    const views::SizeBounds& available_size) const {
  if (tab_container_.InTabClose()) {
    return gfx::Size(width_in_tab_close_, kTabHeight);
  }
  return gfx::Size(tab_count_ * kStandardTabWidth, kTabHeight);
}

gfx::Size TabStrip::GetMinimumSize() const {
  // Room for a single tab at its narrowest, however many there are; an empty strip can shrink to
  // nothing.
  return gfx::Size(tab_count_ ? kMinimumTabWidth : 0, kTabHeight);
}

void TabStrip::Layout(PassKey) {
  if (const std::optional<int> fixed = tab_container_.tab_close_width()) {
    current_tab_width_ = *fixed;
    return;
  }
  const int available = GetAvailableWidthForTabStrip();
  // With 1000 available, 5 tabs get 200 each, 3 get 240 (333 capped) and 30 get 48 (33 raised),
  // which then run past the available width. The zero check avoids dividing by zero.
  current_tab_width_ = tab_count_
                           ? std::clamp(available / tab_count_,
                                        kMinimumTabWidth, kStandardTabWidth)
                           : kStandardTabWidth;
}

void TabStrip::SetTabPaintInfoCallback(
    base::RepeatingCallback<TabPaintInfo(int)> callback) {
  tab_paint_info_callback_ = std::move(callback);
}

TabStrip::TabPaintInfo TabStrip::GetTabPaintInfo(int index) const {
  return tab_paint_info_callback_ ? tab_paint_info_callback_.Run(index)
                                  : TabPaintInfo();
}

void TabStrip::OnPaint(gfx::Canvas* canvas) {
  views::View::OnPaint(canvas);
  const ui::ColorProvider* provider = GetColorProvider();
  const SkColor toolbar =
      ui::ColorVariant(ui::kColorWindowBackground).ResolveToSkColor(provider);
  const SkColor text =
      ui::ColorVariant(ui::kColorLabelForeground).ResolveToSkColor(provider);
  const SkColor separator =
      ui::ColorVariant(ui::kColorSeparator).ResolveToSkColor(provider);
  const gfx::FontList font;
  // Tabs sit at the bottom of the strip with a gap of 6 above: at height 34 the top is 6, at
  // height 40 it is 12.
  const int top = std::max(0, height() - kTabHeight) + 6;
  for (int i = 0; i < tab_count_; ++i) {
    const TabPaintInfo info = GetTabPaintInfo(i);
    const gfx::Rect tab(i * current_tab_width_, top, current_tab_width_,
                        height() - top);
    if (info.active) {
      // Rounded at the top only: the rounded rectangle runs past the bottom.
      canvas->Save();
      // Cuts off the 10 extra units of height, and with them the rounded bottom corners.
      canvas->ClipRect(tab);
      canvas->FillRoundRect(
          gfx::Rect(tab.x() + 2, tab.y(), tab.width() - 4, tab.height() + 10),
          8.0f, toolbar);
      canvas->Restore();
    } else if (i + 1 < tab_count_) {
      // A thin line at the tab's right edge, left out for the active tab and the last one.
      canvas->FillRect(gfx::Rect(tab.right() - 1, tab.y() + 6, 1,
                                 std::max(0, tab.height() - 12)),
                       separator);
    }
    // Leaves 14 on either side, so a tab of width 48 has 20 for its title; the max keeps the width
    // from going negative.
    canvas->DrawStringRect(
        info.title, font, text,
        gfx::Rect(tab.x() + 14, tab.y(), std::max(0, tab.width() - 28),
                  tab.height()),
        gfx::ALIGN_LEFT);
  }
}

BEGIN_METADATA(TabStrip)
END_METADATA
