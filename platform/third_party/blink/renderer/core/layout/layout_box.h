// Stand-in for blink's LayoutBox: a box with its border-box rectangle in its
// parent box, its borders and padding, whether it clips its overflow, and its
// scroll offset when it scrolls. The stand-in takes the results of layout as
// given (SetFrameRect and friends) instead of computing them from style.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_BOX_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_BOX_H_

#include "third_party/blink/renderer/core/layout/geometry/physical_rect.h"
#include "third_party/blink/renderer/core/layout/layout_object.h"

namespace blink {

class LayoutBox : public LayoutObject {
 public:
  using LayoutObject::LayoutObject;

  bool IsBox() const override { return true; }

  void SetFrameRect(const PhysicalRect& rect) { frame_rect_ = rect; }
  void SetBorders(const PhysicalBoxStrut& borders) { borders_ = borders; }
  void SetPadding(const PhysicalBoxStrut& padding) { padding_ = padding; }
  void SetClipsOverflow(bool clips) { clips_overflow_ = clips; }
  void SetScrollOffset(const PhysicalOffset& offset) {
    scroll_offset_ = offset;
  }

  // The border box's top-left corner in the parent box.
  PhysicalOffset PhysicalLocation() const { return frame_rect_.offset; }
  PhysicalSize Size() const { return frame_rect_.size; }
  // In the box's own coordinates (border box at 0, 0).
  PhysicalRect PhysicalBorderBoxRect() const { return {{}, Size()}; }
  PhysicalRect PhysicalPaddingBoxRect() const;
  PhysicalRect PhysicalContentBoxRect() const;

  bool ShouldClipOverflowAlongEitherAxis() const { return clips_overflow_; }
  // The padding box at `location`, where the overflow is clipped.
  PhysicalRect OverflowClipRect(const PhysicalOffset& location) const;
  PhysicalOffset ScrolledContentOffset() const { return scroll_offset_; }

 private:
  PhysicalRect frame_rect_;
  PhysicalBoxStrut borders_;
  PhysicalBoxStrut padding_;
  bool clips_overflow_ = false;
  PhysicalOffset scroll_offset_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_LAYOUT_BOX_H_
