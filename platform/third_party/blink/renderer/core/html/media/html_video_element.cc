/*
 * Detaches the rectangle reporter when the video is destroyed or changes document; the reporter
 * object survives a move, and the next start of playback attaches it again.
 */
#include "third_party/blink/renderer/core/html/media/html_video_element.h"

#include "third_party/blink/renderer/core/html/media/welm_video_rect_reporter.h"

namespace blink {

HTMLVideoElement::HTMLVideoElement(Document& document)
    : HTMLMediaElement(document, "video") {}

HTMLVideoElement::~HTMLVideoElement() {
  // Welm addition.
  if (video_rect_reporter_) {
    video_rect_reporter_->Detach();
  }
}

void HTMLVideoElement::DidMoveToNewDocument(Document& old_document) {
  // Welm addition.
  if (video_rect_reporter_) {
    // GetDocument() already returns the new document here; the old one comes in as old_document.
    video_rect_reporter_->Detach();
  }
  HTMLMediaElement::DidMoveToNewDocument(old_document);
}

}  // namespace blink
