/*
 * Converts root-frame rectangles to what the pinch-zoomed viewport shows, rounding the edges
 * outwards and keeping the results within int range.
 */
#include "third_party/blink/renderer/core/frame/visual_viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace blink {
namespace {

int ClampToInt(double value) {
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  // Tested first because std::clamp lets NaN through, and converting NaN to int is undefined.
  if (std::isnan(value)) {
    return 0;
  }
  return static_cast<int>(std::clamp(value, kMin, kMax));
}

}  // namespace

gfx::Rect VisualViewport::RootFrameToViewport(
    const gfx::Rect& rect_in_root_frame) const {
  const double left = (rect_in_root_frame.x() - offset_x_) * scale_;
  const double top = (rect_in_root_frame.y() - offset_y_) * scale_;
  const double right = (rect_in_root_frame.right() - offset_x_) * scale_;
  const double bottom = (rect_in_root_frame.bottom() - offset_y_) * scale_;
  const int x = ClampToInt(std::floor(left));
  const int y = ClampToInt(std::floor(top));
  // Measured from the rounded left edge so that the right edge stays covered: at scale 1.5 and
  // offset 0, x 1 and width 2 give edges 1.5 and 4.5, hence x 1 and width 4. An empty width stays
  // 0 instead of being rounded up to 1.
  const int width = rect_in_root_frame.width()
                        ? ClampToInt(std::ceil(right) - static_cast<double>(x))
                        : 0;
  const int height =
      rect_in_root_frame.height()
          ? ClampToInt(std::ceil(bottom) - static_cast<double>(y))
          : 0;
  return gfx::Rect(x, y, width, height);
}

}  // namespace blink
