#include "chrome/browser/ui/views/tabs/tab_strip.h"

#include <algorithm>
#include <utility>

#include "ui/base/metadata/metadata_impl_macros.h"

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
  return gfx::Size(tab_count_ ? kMinimumTabWidth : 0, kTabHeight);
}

void TabStrip::Layout(PassKey) {
  if (const std::optional<int> fixed = tab_container_.tab_close_width()) {
    current_tab_width_ = *fixed;
    return;
  }
  const int available = GetAvailableWidthForTabStrip();
  current_tab_width_ = tab_count_
                           ? std::clamp(available / tab_count_,
                                        kMinimumTabWidth, kStandardTabWidth)
                           : kStandardTabWidth;
}

BEGIN_METADATA(TabStrip)
END_METADATA
