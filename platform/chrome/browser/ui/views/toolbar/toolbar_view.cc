#include "chrome/browser/ui/views/toolbar/toolbar_view.h"

#include <algorithm>
#include <memory>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/views/profiles/avatar_toolbar_button.h"
#include "ui/base/metadata/metadata_impl_macros.h"

namespace {

// The location bar of the stand-in: it takes what the row leaves, down to
// its minimum.
class LocationBarView : public views::View {
  METADATA_HEADER(LocationBarView, views::View)

 public:
  static constexpr int kMinimumWidth = 160;
  static constexpr int kPreferredWidth = 480;

  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override {
    return gfx::Size(kPreferredWidth, ToolbarView::kButtonWidth);
  }
  gfx::Size GetMinimumSize() const override {
    return gfx::Size(kMinimumWidth, ToolbarView::kButtonWidth);
  }
};

BEGIN_METADATA(LocationBarView)
END_METADATA

ToolbarView::DisplayMode DisplayModeFor(const Browser* browser) {
  return browser->SupportsWindowFeature(Browser::FEATURE_TABSTRIP)
             ? ToolbarView::DisplayMode::NORMAL
             : ToolbarView::DisplayMode::LOCATION;
}

std::unique_ptr<views::View> MakeButton() {
  auto button = std::make_unique<views::View>();
  button->SetPreferredSize(
      gfx::Size(ToolbarView::kButtonWidth, ToolbarView::kButtonWidth));
  return button;
}

}  // namespace

ToolbarView::ToolbarView(Browser* browser, BrowserView* browser_view)
    : browser_(browser),
      browser_view_(browser_view),
      display_mode_(DisplayModeFor(browser)) {}

ToolbarView::~ToolbarView() = default;

void ToolbarView::Init() {
  if (display_mode_ == DisplayMode::NORMAL) {
    AddChildView(MakeButton());  // Back.
    AddChildView(MakeButton());  // Forward.
    AddChildView(MakeButton());  // Reload.
    // Welm addition.
    InitWelmTabWell();
  }
  location_bar_ = AddChildView(std::make_unique<LocationBarView>());
  avatar_ =
      AddChildView(std::make_unique<AvatarToolbarButton>(browser_->profile()));
  avatar_->SetVisible(display_mode_ == DisplayMode::NORMAL);
  // Welm addition.
  if (display_mode_ == DisplayMode::NORMAL) {
    InitWelmAccountButton();
  }
}

gfx::Size ToolbarView::CalculatePreferredSize(
    const views::SizeBounds& available_size) const {
  int width = 0;
  for (const views::View* child : children()) {
    if (child->GetVisible()) {
      width += child->GetPreferredSize().width() + kSpacing;
    }
  }
  return gfx::Size(width, kHeight);
}

void ToolbarView::Layout(PassKey) {
  int others = 0;
  for (const views::View* child : children()) {
    if (child->GetVisible() && child != location_bar_ &&
        child != welm_tab_well_) {
      others += child->GetPreferredSize().width() + kSpacing;
    }
  }
  const int location_minimum = location_bar_->GetMinimumSize().width();
  available_width_for_tab_area_ =
      width() - others - location_minimum - kSpacing;
  int well_width = 0;
  if (welm_tab_well_ && welm_tab_well_->GetVisible()) {
    well_width = std::max(welm_tab_well_->GetMinimumSize().width(),
                          std::min(welm_tab_well_->GetPreferredSize().width(),
                                   available_width_for_tab_area_));
  }
  const int location_width = std::max(
      0, width() - others - well_width - (welm_tab_well_ ? 2 : 1) * kSpacing);
  int x = 0;
  for (views::View* child : children()) {
    if (!child->GetVisible()) {
      continue;
    }
    const int child_width = child == location_bar_ ? location_width
                            : child == welm_tab_well_
                                ? well_width
                                : child->GetPreferredSize().width();
    child->SetBoundsRect(gfx::Rect(x, 0, child_width, height()));
    x += child_width + kSpacing;
  }
}

void ToolbarView::ChildPreferredSizeChanged(views::View* child) {
  PreferredSizeChanged();
}

BEGIN_METADATA(ToolbarView)
END_METADATA
