// Stand-in for blink's LocalFrameView: the view of a local frame, with its
// size, the mapping of its rectangles to the root frame, its rendering
// lifecycle (an update is scheduled as a task on the frame's sequence, the
// stand-in of an animation frame) and the observers told before and after
// every update. Owned by its frame; renderer main thread only.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_FRAME_VIEW_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_FRAME_VIEW_H_

#include "base/location.h"
#include "base/memory/raw_ref.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace blink {

class LocalFrame;

class LocalFrameView {
 public:
  class LifecycleNotificationObserver {
   public:
    virtual void WillStartLifecycleUpdate(const LocalFrameView& view) = 0;
    virtual void DidFinishLifecycleUpdate(const LocalFrameView& view) = 0;

   protected:
    virtual ~LifecycleNotificationObserver() = default;
  };

  LocalFrameView(LocalFrame& frame, const gfx::Size& size);
  LocalFrameView(const LocalFrameView&) = delete;
  LocalFrameView& operator=(const LocalFrameView&) = delete;
  ~LocalFrameView();

  LocalFrame& GetFrame() const { return *frame_; }
  int Width() const { return size_.width(); }
  int Height() const { return size_.height(); }
  const gfx::Size& Size() const { return size_; }
  void Resize(const gfx::Size& size) { size_ = size; }

  // The view of the parent frame when that frame is local, else null.
  LocalFrameView* ParentFrameView() const;
  // Maps a rectangle in this frame's absolute coordinates to those of the
  // local root frame, through the content boxes of the owner elements.
  gfx::Rect ConvertToRootFrame(const gfx::Rect& rect_in_frame) const;

  // Observers may unregister while they are being told.
  void RegisterForLifecycleNotifications(
      LifecycleNotificationObserver* observer);
  void UnregisterFromLifecycleNotifications(
      LifecycleNotificationObserver* observer);

  // Asks for a rendering update after `delay`; requests made while one is
  // pending share it.
  void ScheduleAnimation(base::TimeDelta delay = base::TimeDelta(),
                         base::Location location = base::Location::Current());
  bool animation_scheduled() const { return animation_scheduled_; }
  // Where the pending update was first asked for.
  const base::Location& animation_location() const {
    return animation_location_;
  }

  // Runs a rendering update now, telling the lifecycle observers.
  void UpdateAllLifecyclePhases();

 private:
  void OnAnimationFrame();

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ref<LocalFrame> frame_;
  gfx::Size size_;
  base::ObserverList<LifecycleNotificationObserver>::Unchecked
      lifecycle_observers_;
  bool animation_scheduled_ = false;
  base::Location animation_location_;

  base::WeakPtrFactory<LocalFrameView> weak_factory_{this};
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_FRAME_VIEW_H_
