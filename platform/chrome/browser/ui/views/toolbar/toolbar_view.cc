/*
 * Builds, lays out and paints the browser window's toolbar row. The display mode is settled once,
 * in the constructor, and decides which children Init adds and whether the profile button shows.
 * Init has to run before the first layout, because Layout dereferences the location bar that Init
 * creates. Layout then shares out the row's width in child order and records what the tab area may
 * use, while the small view classes here paint themselves inside the bounds they are given.
 */
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"

#include <algorithm>
#include <memory>

#include "base/memory/raw_ptr.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/location_bar_model_impl.h"
#include "chrome/browser/ui/views/profiles/avatar_toolbar_button.h"
#include "content/public/browser/web_contents.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"

namespace {

// The location bar of the stand-in: it takes what the row leaves, down to
// its minimum, and shows the active tab's URL as the omnibox does.
class LocationBarView : public views::View {
  METADATA_HEADER(LocationBarView, views::View)

 public:
  static constexpr int kMinimumWidth = 160;
  static constexpr int kPreferredWidth = 480;

  explicit LocationBarView(Browser* browser) : browser_(browser) {}

  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override {
    return gfx::Size(kPreferredWidth, ToolbarView::kButtonWidth);
  }
  gfx::Size GetMinimumSize() const override {
    return gfx::Size(kMinimumWidth, ToolbarView::kButtonWidth);
  }

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    const ui::ColorProvider* provider = GetColorProvider();
    const gfx::Rect field(0, 4, width(), std::max(0, height() - 8));
    canvas->FillRoundRect(field, field.height() / 2.0f,
                          ui::ColorVariant(ui::kColorSubtleEmphasisBackground)
                              .ResolveToSkColor(provider));
    // The field is already painted by now, so a window without an active tab shows it empty.
    if (!browser_->tab_strip_model()->GetActiveWebContents()) {
      return;
    }
    // The URL is read from the browser on each paint and not stored here, so a repaint is enough
    // to show a new one.
    canvas->DrawStringRect(
        LocationBarModelImpl(browser_).GetFormattedFullURL(), gfx::FontList(),
        ui::ColorVariant(ui::kColorLabelForeground).ResolveToSkColor(provider),
        gfx::Rect(16, field.y(), std::max(0, width() - 32), field.height()),
        gfx::ALIGN_LEFT);
  }

 private:
  const raw_ptr<Browser> browser_;
};

BEGIN_METADATA(LocationBarView)
END_METADATA

ToolbarView::DisplayMode DisplayModeFor(const Browser* browser) {
  return browser->SupportsWindowFeature(Browser::FEATURE_TABSTRIP)
             ? ToolbarView::DisplayMode::NORMAL
             : ToolbarView::DisplayMode::LOCATION;
}

// A toolbar button of the stand-in: a glyph, no behaviour.
class GlyphButton : public views::View {
 public:
  enum class Glyph { kBack, kForward, kReload };

  explicit GlyphButton(Glyph glyph) : glyph_(glyph) {}

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    const SkColor color =
        ui::ColorVariant(ui::kColorIcon).ResolveToSkColor(GetColorProvider());
    const int cx = width() / 2;
    const int cy = height() / 2;
    constexpr float kStroke = 2.0f;
    switch (glyph_) {
      case Glyph::kBack:
      case Glyph::kForward: {
        // The sign mirrors one arrow for both directions. For back in a button 28 wide, cx is 14,
        // the shaft runs from 21 to 7, and the two head strokes run from the tip at 7 back to 12.
        const int d = glyph_ == Glyph::kBack ? -1 : 1;
        canvas->DrawLine(cx - 7 * d, cy, cx + 7 * d, cy, kStroke, color);
        canvas->DrawLine(cx + 7 * d, cy, cx + 2 * d, cy - 5, kStroke, color);
        canvas->DrawLine(cx + 7 * d, cy, cx + 2 * d, cy + 5, kStroke, color);
        break;
      }
      case Glyph::kReload:
        canvas->StrokeArc(cx, cy, 7.0f, -60.0f, 240.0f, kStroke, color);
        // Both head strokes start at (+4, -6) from the centre, close to the point at -60 degrees
        // on a circle of radius 7, about (3.5, -6.1), so the head sits on an end of the arc.
        canvas->DrawLine(cx + 4, cy - 6, cx + 8, cy - 7, kStroke, color);
        canvas->DrawLine(cx + 4, cy - 6, cx + 4, cy - 1, kStroke, color);
        break;
    }
  }

 private:
  const Glyph glyph_;
};

std::unique_ptr<views::View> MakeButton(GlyphButton::Glyph glyph) {
  auto button = std::make_unique<GlyphButton>(glyph);
  // GlyphButton computes no size of its own, and Layout takes a button's width from its preferred
  // size, so it is fixed here.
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

// Call once: each call appends another set of children. The order of the calls is the order on
// screen, since Layout places children from left to right as they were added.
void ToolbarView::Init() {
  if (display_mode_ == DisplayMode::NORMAL) {
    AddChildView(MakeButton(GlyphButton::Glyph::kBack));
    AddChildView(MakeButton(GlyphButton::Glyph::kForward));
    AddChildView(MakeButton(GlyphButton::Glyph::kReload));
    // Welm addition.
    InitWelmTabWell();
  }
  location_bar_ = AddChildView(std::make_unique<LocationBarView>(browser_));
  avatar_ =
      AddChildView(std::make_unique<AvatarToolbarButton>(browser_->profile()));
  // The button is created in either mode and merely hidden outside NORMAL, so avatar_button() is
  // not null after Init.
  avatar_->SetVisible(display_mode_ == DisplayMode::NORMAL);
  // Welm addition.
  if (display_mode_ == DisplayMode::NORMAL) {
    InitWelmAccountButton();
  }
}

// Sums the visible children, each with one gap after it, so the total includes a gap behind the
// last child.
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

// Works in three steps: total the fixed-width children, size the tab well, then give the location
// bar the remainder. For example, at width 1000 with three 28-wide buttons and the profile button
// hidden, others is 3 * 32 = 96 and the tab area may use 1000 - 96 - 160 - 4 = 740. A visible well
// that prefers 300 gets 300, and the location bar gets 1000 - 96 - 300 - 8 = 596.
void ToolbarView::Layout(PassKey) {
  int others = 0;
  for (const views::View* child : children()) {
    if (child->GetVisible() && child != location_bar_ &&
        child != welm_tab_well_) {
      others += child->GetPreferredSize().width() + kSpacing;
    }
  }
  const int location_minimum = location_bar_->GetMinimumSize().width();
  // Stored before any child's bounds are set, so code reading it while the children are laid out
  // sees this pass's value.
  available_width_for_tab_area_ =
      width() - others - location_minimum - kSpacing;
  int well_width = 0;
  if (welm_tab_well_ && welm_tab_well_->GetVisible()) {
    // The well's minimum wins over the available width, which can drop below zero: at width 200
    // with others at 96 it is -60, and the well still gets its minimum.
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
    // Children get the full row height, not their preferred height, which is why the buttons
    // centre their glyphs on height().
    child->SetBoundsRect(gfx::Rect(x, 0, child_width, height()));
    x += child_width + kSpacing;
  }
}

void ToolbarView::OnPaint(gfx::Canvas* canvas) {
  const ui::ColorProvider* provider = GetColorProvider();
  canvas->FillRect(
      GetLocalBounds(),
      ui::ColorVariant(ui::kColorWindowBackground).ResolveToSkColor(provider));
  // Drawn after the background, which would otherwise cover this one-pixel line along the bottom
  // edge.
  canvas->FillRect(
      gfx::Rect(0, height() - 1, width(), 1),
      ui::ColorVariant(ui::kColorSeparator).ResolveToSkColor(provider));
  views::View::OnPaint(canvas);
}

void ToolbarView::ChildPreferredSizeChanged(views::View* child) {
  // Passes the change on as the toolbar's own, so that the row is laid out again and its parent
  // hears of it.
  PreferredSizeChanged();
}

BEGIN_METADATA(ToolbarView)
END_METADATA
