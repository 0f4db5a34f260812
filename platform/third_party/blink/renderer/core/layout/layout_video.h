// Stand-in for blink's LayoutVideo: the box of a video element, which draws
// the picture inside its content box as object-fit and object-position say.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_VIDEO_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_VIDEO_H_

#include "base/memory/raw_ref.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"

namespace blink {

class HTMLVideoElement;

enum class EObjectFit { kFill, kContain, kCover, kNone, kScaleDown };

class LayoutVideo final : public LayoutBox {
 public:
  explicit LayoutVideo(HTMLVideoElement& video);

  bool IsVideo() const override { return true; }

  void SetObjectFit(EObjectFit fit) { object_fit_ = fit; }
  // Fractions of the free space left of and above the picture (0.5, 0.5 is
  // the default "50% 50%").
  void SetObjectPosition(float x, float y) {
    object_position_x_ = x;
    object_position_y_ = y;
  }

  // Where the picture is drawn, in the box's coordinates: the content box
  // fitted to the video's natural size, its size rounded to whole pixels
  // since video frames are drawn in whole pixels. Without a natural size the
  // picture fills the content box.
  PhysicalRect ReplacedContentRect() const;

 private:
  const raw_ref<HTMLVideoElement> video_;
  EObjectFit object_fit_ = EObjectFit::kContain;
  float object_position_x_ = 0.5f;
  float object_position_y_ = 0.5f;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_VIDEO_H_
