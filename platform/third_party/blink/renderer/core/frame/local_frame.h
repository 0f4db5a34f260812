// Stand-in for blink's LocalFrame: a frame rendered by this process. It owns
// its window (and with it the document) and its view; the window goes first
// so that the document's teardown still reaches the view.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_FRAME_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_FRAME_H_

#include <memory>

#include "third_party/blink/renderer/core/frame/frame.h"
#include "ui/gfx/geometry/size.h"

namespace blink {

class Document;
class LocalDOMWindow;
class LocalFrameView;

class LocalFrame final : public Frame {
 public:
  LocalFrame(Page* page, Frame* parent, FrameOwner* owner);
  ~LocalFrame() override;

  bool IsLocalFrame() const override { return true; }

  LocalDOMWindow* DomWindow() const { return dom_window_.get(); }
  Document* GetDocument() const;
  // Null until CreateView, and after SetView(nullptr).
  LocalFrameView* View() const { return view_.get(); }
  LocalFrameView& CreateView(const gfx::Size& viewport_size);
  void SetView(std::unique_ptr<LocalFrameView> view);

 private:
  std::unique_ptr<LocalFrameView> view_;
  std::unique_ptr<LocalDOMWindow> dom_window_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_FRAME_LOCAL_FRAME_H_
