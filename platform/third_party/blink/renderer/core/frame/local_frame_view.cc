/*
 * Maps rectangles up through the local parent frames and runs the frame's rendering updates.
 * ScheduleAnimation keeps at most one task pending; when it fires, OnAnimationFrame clears the
 * flag and calls UpdateAllLifecyclePhases. That tells the observers in two passes, so every start
 * notice goes out before the first finish notice.
 */
#include "third_party/blink/renderer/core/frame/local_frame_view.h"

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/html/html_frame_owner_element.h"
#include "third_party/blink/renderer/core/layout/geometry/physical_rect.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"

namespace blink {

LocalFrameView::LocalFrameView(LocalFrame& frame, const gfx::Size& size)
    : frame_(frame), size_(size) {}

LocalFrameView::~LocalFrameView() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

LocalFrameView* LocalFrameView::ParentFrameView() const {
  Frame* parent = frame_->Tree().Parent();
  // A remote parent has no view in this process; a local one may also yield null, when its view is
  // not yet made or was cleared.
  if (!parent || !parent->IsLocalFrame()) {
    return nullptr;
  }
  return static_cast<LocalFrame*>(parent)->View();
}

gfx::Rect LocalFrameView::ConvertToRootFrame(
    const gfx::Rect& rect_in_frame) const {
  gfx::Rect rect = rect_in_frame;
  for (const LocalFrameView* view = this;
       LocalFrameView* parent = view->ParentFrameView(); view = parent) {
    const HTMLFrameOwnerElement* owner =
        view->GetFrame().DeprecatedLocalOwner();
    const LayoutBox* box = owner ? owner->GetLayoutBox() : nullptr;
    // With no owner box there is no position to map through, so the walk ends and the rectangle
    // stays in the coordinates reached so far.
    if (!box) {
      break;
    }
    // The rectangle is first made relative to the owner's box: x 10 with a content box starting at
    // 3 becomes 13. The result is then rounded outwards at each level, so it may grow slightly
    // through nested frames.
    PhysicalRect in_parent(rect.x(), rect.y(), rect.width(), rect.height());
    in_parent.Move(box->PhysicalContentBoxRect().offset);
    rect = ToEnclosingRect(box->LocalToAbsoluteRect(in_parent));
  }
  return rect;
}

void LocalFrameView::RegisterForLifecycleNotifications(
    LifecycleNotificationObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  lifecycle_observers_.AddObserver(observer);
}

void LocalFrameView::UnregisterFromLifecycleNotifications(
    LifecycleNotificationObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  lifecycle_observers_.RemoveObserver(observer);
}

void LocalFrameView::ScheduleAnimation(base::TimeDelta delay,
                                       base::Location location) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The pending request keeps its own delay and location: asking for no delay while a 100 ms
  // request waits does not bring it forward.
  if (animation_scheduled_) {
    return;
  }
  animation_scheduled_ = true;
  animation_location_ = location;
  // The weak pointer turns the task into a no-op if the view is destroyed before it runs.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      location,
      base::BindOnce(&LocalFrameView::OnAnimationFrame,
                     weak_factory_.GetWeakPtr()),
      delay);
}

void LocalFrameView::OnAnimationFrame() {
  // Cleared before the update so that an observer can schedule the next one from its callback;
  // cleared afterwards, the flag would make that request return early.
  animation_scheduled_ = false;
  UpdateAllLifecyclePhases();
}

void LocalFrameView::UpdateAllLifecyclePhases() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto& observer : lifecycle_observers_) {
    observer.WillStartLifecycleUpdate(*this);
  }
  for (auto& observer : lifecycle_observers_) {
    observer.DidFinishLifecycleUpdate(*this);
  }
}

}  // namespace blink
