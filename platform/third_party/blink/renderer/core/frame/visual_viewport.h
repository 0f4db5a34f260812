// Stand-in for blink's VisualViewport: the part of the main frame the user
// sees under pinch zoom, its offset in root-frame coordinates and its scale.
// Owned by the page.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_VISUAL_VIEWPORT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_VISUAL_VIEWPORT_H_

#include "ui/gfx/geometry/rect.h"

namespace blink {

class VisualViewport {
 public:
  float Scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }
  float OffsetX() const { return offset_x_; }
  float OffsetY() const { return offset_y_; }
  void SetLocation(float x, float y) {
    offset_x_ = x;
    offset_y_ = y;
  }

  // The smallest integer rectangle enclosing `rect_in_root_frame` seen
  // through the viewport: offset removed, then scaled.
  gfx::Rect RootFrameToViewport(const gfx::Rect& rect_in_root_frame) const;

 private:
  float scale_ = 1;
  float offset_x_ = 0;
  float offset_y_ = 0;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_VISUAL_VIEWPORT_H_
