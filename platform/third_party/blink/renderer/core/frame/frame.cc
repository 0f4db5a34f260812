/*
 * Ties a local frame to its window, document and view. Constructing the frame makes the window,
 * which makes the document at once, so GetDocument() needs no null check on a live frame. The view
 * comes later and can be replaced.
 */
#include "third_party/blink/renderer/core/frame/frame.h"

#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/frame_owner.h"
#include "third_party/blink/renderer/core/frame/local_dom_window.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "third_party/blink/renderer/core/html/html_frame_owner_element.h"

namespace blink {

HTMLFrameOwnerElement* Frame::DeprecatedLocalOwner() const {
  // IsLocal() guards the downcast: HTMLFrameOwnerElement answers true and RemoteFrameOwner false.
  return owner_ && owner_->IsLocal()
             ? static_cast<HTMLFrameOwnerElement*>(owner_)
             : nullptr;
}

LocalFrame::LocalFrame(Page* page, Frame* parent, FrameOwner* owner)
    : Frame(page, parent, owner),
      dom_window_(std::make_unique<LocalDOMWindow>(*this)) {}

LocalFrame::~LocalFrame() {
  dom_window_.reset();
  view_.reset();
}

Document* LocalFrame::GetDocument() const {
  return dom_window_->document();
}

LocalFrameView& LocalFrame::CreateView(const gfx::Size& viewport_size) {
  // On a second call the new view is built before the old one is destroyed, and references to the
  // old one then dangle.
  view_ = std::make_unique<LocalFrameView>(*this, viewport_size);
  return *view_;
}

void LocalFrame::SetView(std::unique_ptr<LocalFrameView> view) {
  view_ = std::move(view);
}

// frame_ is declared before document_, so the document can already reach the frame while it is
// being built.
LocalDOMWindow::LocalDOMWindow(LocalFrame& frame)
    : frame_(&frame), document_(std::make_unique<Document>(this)) {}

LocalDOMWindow::~LocalDOMWindow() {
  document_.reset();
}

}  // namespace blink
