// Stand-in for blink's Document: the root of a DOM tree, with the window it
// belongs to (none for a document made without a browsing context) and the
// root of its layout tree. Owned by its window, or by whoever made it.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_DOM_DOCUMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_DOM_DOCUMENT_H_

#include "base/memory/raw_ptr.h"
#include "third_party/blink/renderer/core/dom/node.h"

namespace blink {

class LayoutView;
class LocalDOMWindow;
class LocalFrame;
class LocalFrameView;

class Document final : public ContainerNode {
 public:
  explicit Document(LocalDOMWindow* window = nullptr);
  ~Document() override;

  bool IsDocumentNode() const override { return true; }

  LocalDOMWindow* domWindow() const { return dom_window_; }
  // The window's frame, or null.
  LocalFrame* GetFrame() const;
  // The frame's view, or null.
  LocalFrameView* View() const;
  LayoutView* GetLayoutView() const;

 private:
  const raw_ptr<LocalDOMWindow> dom_window_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_DOM_DOCUMENT_H_
