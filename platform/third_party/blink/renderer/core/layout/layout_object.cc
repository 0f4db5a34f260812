/*
 * Maps rectangles out of a layout object's coordinates and works out the nested boxes that content
 * is drawn in. Parents are looked up through the DOM on each call, so the mapping follows the node
 * tree as it stands. The padding box is cut from the border box, the content box from the padding
 * box, and a video's picture is fitted into the content box.
 */
#include "third_party/blink/renderer/core/layout/layout_object.h"

#include <algorithm>
#include <cmath>

#include "third_party/blink/renderer/core/dom/node.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"

namespace blink {

LayoutObject* LayoutObject::Parent() const {
  for (const Node* node = node_->parentNode(); node;
       node = node->parentNode()) {
    if (LayoutObject* object = node->GetLayoutObject()) {
      return object;
    }
  }
  return nullptr;
}

PhysicalRect LayoutObject::LocalToAbsoluteRect(const PhysicalRect& rect) const {
  PhysicalRect result = rect;
  for (const LayoutObject* object = this; object; object = object->Parent()) {
    // Only a LayoutBox has a location and a scroll offset, so other objects add nothing; the cast
    // below relies on this check.
    if (!object->IsBox()) {
      continue;
    }
    const auto* box = static_cast<const LayoutBox*>(object);
    // Scrolling a box moves its descendants, not its own coordinates, so the starting object's
    // offset is left out. A child at y 100 in a parent at y 5 scrolled by 30 lands at 100 - 30 + 5
    // = 75.
    if (object != this) {
      result.Move(PhysicalOffset() - box->ScrolledContentOffset());
    }
    result.Move(box->PhysicalLocation());
  }
  return result;
}

PhysicalRect LayoutBox::PhysicalPaddingBoxRect() const {
  return {{borders_.left, borders_.top},
          {Size().width - borders_.left - borders_.right,
           Size().height - borders_.top - borders_.bottom}};
}

PhysicalRect LayoutBox::PhysicalContentBoxRect() const {
  const PhysicalRect padding_box = PhysicalPaddingBoxRect();
  return {{padding_box.X() + padding_.left, padding_box.Y() + padding_.top},
          {padding_box.Width() - padding_.left - padding_.right,
           padding_box.Height() - padding_.top - padding_.bottom}};
}

PhysicalRect LayoutBox::OverflowClipRect(const PhysicalOffset& location) const {
  PhysicalRect rect = PhysicalPaddingBoxRect();
  rect.Move(location);
  return rect;
}

LayoutVideo::LayoutVideo(HTMLVideoElement& video)
    : LayoutBox(&video), video_(video) {}

PhysicalRect LayoutVideo::ReplacedContentRect() const {
  const PhysicalRect content = PhysicalContentBoxRect();
  const double box_width = content.Width().ToDouble();
  const double box_height = content.Height().ToDouble();
  const double natural_width = video_->videoWidth();
  const double natural_height = video_->videoHeight();
  double width = box_width;
  double height = box_height;
  // Guards the divisions below; without a natural size, or with kFill, the picture keeps the
  // content box's size.
  if (natural_width > 0 && natural_height > 0 &&
      object_fit_ != EObjectFit::kFill) {
    // For a 400x100 video in a 200x100 box the ratios are 0.5 and 1: contain takes 0.5 and draws
    // 200x50, cover takes 1 and draws 400x100.
    const double contain =
        std::min(box_width / natural_width, box_height / natural_height);
    double scale = 1;
    switch (object_fit_) {
      case EObjectFit::kContain:
        scale = contain;
        break;
      case EObjectFit::kCover:
        scale =
            std::max(box_width / natural_width, box_height / natural_height);
        break;
      case EObjectFit::kScaleDown:
        scale = std::min(1.0, contain);
        break;
      case EObjectFit::kNone:
      case EObjectFit::kFill:
        break;
    }
    width = natural_width * scale;
    height = natural_height * scale;
  }
  // The free space is negative when the picture is larger than the box: (200 - 400) * 0.5 starts
  // it 100 px left of the content box.
  const LayoutUnit x(content.X().ToDouble() +
                     (box_width - width) * object_position_x_);
  const LayoutUnit y(content.Y().ToDouble() +
                     (box_height - height) * object_position_y_);
  return {{x, y},
          {LayoutUnit(std::round(width)), LayoutUnit(std::round(height))}};
}

}  // namespace blink
