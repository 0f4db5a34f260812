// Stand-in for blink's LocalDOMWindow: the window of a local frame, owning its
// document.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_DOM_WINDOW_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_DOM_WINDOW_H_

#include <memory>

#include "base/memory/raw_ptr.h"

namespace blink {

class Document;
class LocalFrame;

class LocalDOMWindow {
 public:
  explicit LocalDOMWindow(LocalFrame& frame);
  LocalDOMWindow(const LocalDOMWindow&) = delete;
  LocalDOMWindow& operator=(const LocalDOMWindow&) = delete;
  ~LocalDOMWindow();

  LocalFrame* GetFrame() const { return frame_; }
  Document* document() const { return document_.get(); }

 private:
  const raw_ptr<LocalFrame> frame_;
  std::unique_ptr<Document> document_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_DOM_WINDOW_H_
