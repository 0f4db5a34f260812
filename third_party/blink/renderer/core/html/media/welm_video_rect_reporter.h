// WelmVideoRectReporter tells the browser where a playing video's picture is
// on screen: after every rendering update of the video's frame it computes the
// visible part of the picture in DIPs relative to the visual viewport and
// sends it to the element's media-player observers when it differs from the
// last report. Owned by its HTMLVideoElement, made on the first start of
// playback; renderer main thread only.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_WELM_VIDEO_RECT_REPORTER_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_WELM_VIDEO_RECT_REPORTER_H_

#include <optional>

#include "base/memory/raw_ptr.h"
#include "base/memory/raw_ref.h"
#include "base/sequence_checker.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "ui/gfx/geometry/rect.h"

namespace blink {

class Document;
class HTMLVideoElement;

class WelmVideoRectReporter final
    : public LocalFrameView::LifecycleNotificationObserver {
 public:
  explicit WelmVideoRectReporter(HTMLVideoElement& element);
  WelmVideoRectReporter(const WelmVideoRectReporter&) = delete;
  WelmVideoRectReporter& operator=(const WelmVideoRectReporter&) = delete;
  ~WelmVideoRectReporter() override;

  // Registers with the frame view of the element's document and asks for an
  // update; nothing when already attached or when there is no frame view.
  void Attach();
  // Unregisters and forgets the last report, so that the next attachment
  // reports at its first update.
  void Detach();
  // Computes the rectangle and sends it when it changed.
  void ReportIfChanged();

  bool attached() const { return !!document_; }

  // LocalFrameView::LifecycleNotificationObserver:
  void WillStartLifecycleUpdate(const LocalFrameView& view) override {}
  void DidFinishLifecycleUpdate(const LocalFrameView& view) override;

 private:
  // No rectangle: the position cannot be known; an empty one: not visible.
  std::optional<gfx::Rect> ComputeVideoRect() const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ref<HTMLVideoElement> element_;
  raw_ptr<Document> document_ = nullptr;
  // Absent: nothing reported since attaching.
  std::optional<std::optional<gfx::Rect>> last_report_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_WELM_VIDEO_RECT_REPORTER_H_
