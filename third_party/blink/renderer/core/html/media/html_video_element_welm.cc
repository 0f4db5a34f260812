// Welm's additions to the platform's HTMLVideoElement: the video-rectangle
// reporter and the message that carries its rectangles to the browser.

#include <memory>

#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/html/media/welm_video_rect_reporter.h"

namespace blink {

void HTMLVideoElement::EnsureVideoRectReporter() {
  if (!video_rect_reporter_) {
    video_rect_reporter_ = std::make_unique<WelmVideoRectReporter>(*this);
  }
  video_rect_reporter_->Attach();
}

void HTMLVideoElement::SendVideoRect(const std::optional<gfx::Rect>& rect) {
  for (auto& observer : GetMediaPlayerObserverRemoteSet()) {
    observer->OnVideoRectChanged(rect);
  }
}

}  // namespace blink
