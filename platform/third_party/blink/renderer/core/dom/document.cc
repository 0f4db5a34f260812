/*
 * Sets up a document as the root of its own tree and layout, and finds its frame and view through
 * the window, answering null at the first missing link.
 */
#include "third_party/blink/renderer/core/dom/document.h"

#include <memory>

#include "third_party/blink/renderer/core/frame/local_dom_window.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/layout/layout_view.h"

namespace blink {

Document::Document(LocalDOMWindow* window)
    : ContainerNode(nullptr), dom_window_(window) {
  // The base constructor was given null, so this line is what lets GetDocument() work on the
  // document itself.
  document_ = this;
  SetLayoutObject(std::make_unique<LayoutView>(*this));
}

Document::~Document() {
  // Children tear down while the document can still reach its frame.
  RemoveAllChildren();
}

LocalFrame* Document::GetFrame() const {
  return dom_window_ ? dom_window_->GetFrame() : nullptr;
}

LocalFrameView* Document::View() const {
  LocalFrame* frame = GetFrame();
  return frame ? frame->View() : nullptr;
}

LayoutView* Document::GetLayoutView() const {
  // The cast rests on the constructor having stored a LayoutView; storing another type through
  // SetLayoutObject would break it.
  return static_cast<LayoutView*>(GetLayoutObject());
}

}  // namespace blink
