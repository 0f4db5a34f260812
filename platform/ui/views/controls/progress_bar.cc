/*
 * Paints a rounded track and, over it, a fill whose width follows the value. The preferred height
 * feeds the preferred size, while painting uses the bounds the view was given.
 */
#include "ui/views/controls/progress_bar.h"

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/canvas.h"

namespace views {

ProgressBar::ProgressBar() = default;
ProgressBar::~ProgressBar() = default;

void ProgressBar::SetPreferredHeight(int height) {
  preferred_height_ = height;
  PreferredSizeChanged();
}

gfx::Size ProgressBar::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  const gfx::Insets insets = GetInsets();
  return gfx::Size(100 + insets.width(), preferred_height_ + insets.height());
}

void ProgressBar::OnPaint(gfx::Canvas* canvas) {
  View::OnPaint(canvas);
  const gfx::Rect track = GetContentsBounds();
  const ui::ColorProvider* provider = GetColorProvider();
  const SkColor fill =
      ui::ColorVariant(ui::kColorProgressBar).ResolveToSkColor(provider);
  const float radius = track.height() / 2.0f;
  // The track is the fill colour at alpha 0x40 of 0xFF, about a quarter opaque.
  canvas->FillRoundRect(track, radius, SkColorSetA(fill, 0x40));
  // Indeterminate: a third of the track, from its start.
  const double share = IsIndeterminate() ? 1.0 / 3 : value_;
  // The cast drops the fraction: a track 100 wide gives 50 at value 0.5 and 33 when indeterminate.
  // A width of 0 draws no fill.
  const int width = static_cast<int>(track.width() * share);
  if (width > 0) {
    canvas->FillRoundRect(
        gfx::Rect(track.x(), track.y(), width, track.height()), radius, fill);
  }
}

BEGIN_METADATA(ProgressBar)
END_METADATA

}  // namespace views
