/*
 * Turns the layout of a video into the rectangle of its visible picture and passes it on when it
 * changes. Attach registers with the document's frame view, whose lifecycle callback leads through
 * ReportIfChanged to ComputeVideoRect. The measuring clips in each frame's own absolute
 * coordinates, converts to visual-viewport pixels, intersects there with every enclosing iframe
 * that has a box, and divides by the device scale last. `document_` is both the attached flag and
 * the record of where the registration was made, so Detach must go through it rather than through
 * the element's current document.
 */
#include "third_party/blink/renderer/core/html/media/welm_video_rect_reporter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/location.h"
#include "base/time/time.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/local_dom_window.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/visual_viewport.h"
#include "third_party/blink/renderer/core/html/html_frame_owner_element.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/geometry/physical_rect.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"
#include "third_party/blink/renderer/core/page/chrome_client.h"
#include "third_party/blink/renderer/core/page/page.h"

namespace blink {
namespace {

// Intersects `rect` (absolute coordinates of `view`'s frame) with the
// overflow clips of `object`'s ancestors and with the frame's viewport.
void ClipToFrame(const LayoutObject& object,
                 const LocalFrameView& view,
                 PhysicalRect& rect) {
  // Starts at the parent, so a clip of `object` itself is not applied here.
  for (const LayoutObject* ancestor = object.Parent(); ancestor;
       ancestor = ancestor->Parent()) {
    if (!ancestor->IsBox()) {
      continue;
    }
    const auto* box = static_cast<const LayoutBox*>(ancestor);
    if (box->ShouldClipOverflowAlongEitherAxis()) {
      // The clip is computed in the box's own coordinates and has to be mapped to absolute ones
      // before it can meet `rect`.
      rect.Intersect(
          box->LocalToAbsoluteRect(box->OverflowClipRect(PhysicalOffset())));
    }
  }
  rect.Intersect(PhysicalRect(0, 0, view.Width(), view.Height()));
}

// Absolute coordinates of `view`'s frame to visual-viewport coordinates.
gfx::Rect ToViewport(const PhysicalRect& rect,
                     const LocalFrameView& view,
                     const VisualViewport& viewport) {
  // Rounds outwards to whole pixels before converting, so partly covered pixels count: a picture
  // from y 37.5 to 262.5 becomes 37 to 263.
  return viewport.RootFrameToViewport(
      view.ConvertToRootFrame(ToEnclosingRect(rect)));
}

// Clamps while still in double, because casting a double outside the int range is undefined.
int SaturatedToInt(double value) {
  return static_cast<int>(
      std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                 static_cast<double>(std::numeric_limits<int>::max())));
}

// `end` - `start`, saturated; gfx::Rect keeps the far edge in range.
int SizeBetween(int start, int end) {
  // Subtracts in 64 bits, since the distance between two ints can exceed an int. Only the upper
  // bound is needed: ToDips never passes an `end` below `start`.
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(end) - start,
                                            std::numeric_limits<int>::max()));
}

// The smallest integer rectangle enclosing `rect` divided by `scale`; sizes
// that are float noise count as 0.
gfx::Rect ToDips(const gfx::Rect& rect, float scale) {
  constexpr float kTrivial = 8 * std::numeric_limits<float>::epsilon();
  const float x = rect.x() / scale;
  const float y = rect.y() / scale;
  float width = rect.width() / scale;
  float height = rect.height() / scale;
  if (width <= kTrivial) {
    width = 0;
  }
  if (height <= kTrivial) {
    height = 0;
  }
  const int left = SaturatedToInt(std::floor(x));
  const int top = SaturatedToInt(std::floor(y));
  // The far edge is taken from the unrounded position, not from `left`. With x 41, width 201 and
  // scale 2 the edges are 20.5 and 121, giving left 20 and width 101. A zero width keeps the edge
  // at `left`; rounding 20.5 up would make it 1 wide.
  const int right =
      width ? SaturatedToInt(std::ceil(static_cast<double>(x) + width)) : left;
  const int bottom =
      height ? SaturatedToInt(std::ceil(static_cast<double>(y) + height)) : top;
  return gfx::Rect(left, top, SizeBetween(left, right),
                   SizeBetween(top, bottom));
}

}  // namespace

WelmVideoRectReporter::WelmVideoRectReporter(HTMLVideoElement& element)
    : element_(element) {}

WelmVideoRectReporter::~WelmVideoRectReporter() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Detach must have run before destruction, or the frame view would keep a pointer to a dead
  // observer.
  DCHECK(!document_);
}

void WelmVideoRectReporter::Attach() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Runs at every start of playback, so a repeated call must not register twice.
  if (document_) {
    return;
  }
  Document& document = element_->GetDocument();
  LocalFrameView* view = document.View();
  if (!view) {
    return;
  }
  view->RegisterForLifecycleNotifications(this);
  document_ = &document;
  // Asks for an update because a page where nothing changes might not produce one, and the first
  // report would wait for it.
  view->ScheduleAnimation(base::TimeDelta(), FROM_HERE);
}

void WelmVideoRectReporter::Detach() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (document_) {
    // The view may be gone already; then only the own state is cleared.
    if (LocalFrameView* view = document_->View()) {
      view->UnregisterFromLifecycleNotifications(this);
    }
  }
  document_ = nullptr;
  last_report_.reset();
}

void WelmVideoRectReporter::DidFinishLifecycleUpdate(
    const LocalFrameView& view) {
  ReportIfChanged();
}

void WelmVideoRectReporter::ReportIfChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The element has moved to another document while the registration is still with the old one's
  // view. Nothing is reported until a later Attach.
  if (&element_->GetDocument() != document_) {
    Detach();
    return;
  }
  std::optional<gfx::Rect> rect = ComputeVideoRect();
  // The outer optional tells "nothing sent yet" from "sent an unknown position", so a first
  // std::nullopt is sent and a second one is not.
  if (last_report_ && *last_report_ == rect) {
    return;
  }
  last_report_ = rect;
  element_->SendVideoRect(rect);
}

std::optional<gfx::Rect> WelmVideoRectReporter::ComputeVideoRect() const {
  if (!element_->isConnected()) {
    return gfx::Rect();
  }
  LocalDOMWindow* window = document_->domWindow();
  LocalFrame* frame = window ? window->GetFrame() : nullptr;
  LocalFrameView* view = frame ? frame->View() : nullptr;
  Page* page = frame ? frame->GetPage() : nullptr;
  if (!view || !page) {
    return std::nullopt;
  }
  // Coordinates cannot be followed into a frame of another process.
  const Frame* local_top = frame;
  // Climbs to the topmost frame reachable through local parents. If that one still has a parent,
  // it is remote and the position is unknown.
  while (local_top->Tree().Parent() &&
         local_top->Tree().Parent()->IsLocalFrame()) {
    local_top = local_top->Tree().Parent();
  }
  if (local_top->Tree().Parent()) {
    return std::nullopt;
  }

  const LayoutObject* layout_object = element_->GetLayoutObject();
  // Also guards the cast below: an element can have a layout object that is not a LayoutVideo.
  if (!layout_object || !layout_object->IsVideo()) {
    return gfx::Rect();
  }
  const auto& video = static_cast<const LayoutVideo&>(*layout_object);
  // Measures the picture rather than the element's box, so letterbox bars, borders and padding are
  // left out.
  PhysicalRect picture = video.LocalToAbsoluteRect(video.ReplacedContentRect());
  ClipToFrame(video, *view, picture);
  if (picture.IsEmpty()) {
    return gfx::Rect();
  }
  const VisualViewport& viewport = page->GetVisualViewport();
  gfx::Rect rect = ToViewport(picture, *view, viewport);

  // Each enclosing iframe clips the picture to its content box.
  const Frame* child = frame;
  // The walk above has shown that all ancestors are local, which makes the cast to LocalFrame
  // valid. `child` advances together with `ancestor`, also on `continue`.
  for (const Frame* ancestor = child->Tree().Parent(); ancestor;
       child = ancestor, ancestor = ancestor->Tree().Parent()) {
    const LocalFrameView* ancestor_view =
        static_cast<const LocalFrame*>(ancestor)->View();
    const HTMLFrameOwnerElement* owner = child->DeprecatedLocalOwner();
    if (!ancestor_view || !owner) {
      break;
    }
    const LayoutBox* owner_box = owner->GetLayoutBox();
    // An owner without a box adds no clip of its own; the outer frames still apply.
    if (!owner_box) {
      continue;
    }
    PhysicalRect content =
        owner_box->LocalToAbsoluteRect(owner_box->PhysicalContentBoxRect());
    ClipToFrame(*owner_box, *ancestor_view, content);
    rect.Intersect(ToViewport(content, *ancestor_view, viewport));
  }
  if (rect.IsEmpty()) {
    return gfx::Rect();
  }

  const float scale = page->GetChromeClient().WindowToViewportScalar(frame, 1);
  // Written as a negation so that NaN is refused along with zero and negative scales before the
  // division.
  if (!(scale > 0)) {
    return std::nullopt;
  }
  return ToDips(rect, scale);
}

}  // namespace blink
