// Stand-in for blink's HTMLVideoElement: a media element with a picture, its
// natural size as the player reports it, and Welm's video-rectangle reporter.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_VIDEO_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_VIDEO_ELEMENT_H_

#include <memory>
#include <optional>

#include "third_party/blink/renderer/core/html/media/html_media_element.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace blink {

class WelmVideoRectReporter;

class HTMLVideoElement final : public HTMLMediaElement {
 public:
  explicit HTMLVideoElement(Document& document);
  ~HTMLVideoElement() override;

  bool IsHTMLVideoElement() const override { return true; }

  unsigned videoWidth() const { return natural_size_.width(); }
  unsigned videoHeight() const { return natural_size_.height(); }
  void SetNaturalSize(const gfx::Size& size) { natural_size_ = size; }

  // Welm additions.
  // Makes the reporter on the first start of playback and attaches it on
  // every start.
  void EnsureVideoRectReporter();
  // Sends `rect` to every media-player observer.
  void SendVideoRect(const std::optional<gfx::Rect>& rect);
  WelmVideoRectReporter* video_rect_reporter() const {
    return video_rect_reporter_.get();
  }

 private:
  void DidMoveToNewDocument(Document& old_document) override;

  gfx::Size natural_size_;
  std::unique_ptr<WelmVideoRectReporter> video_rect_reporter_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_VIDEO_ELEMENT_H_
