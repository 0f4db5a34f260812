// Stand-in for blink's HTMLFrameOwnerElement and HTMLIFrameElement: an element
// of this process that holds a child frame.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_FRAME_OWNER_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_FRAME_OWNER_ELEMENT_H_

#include "third_party/blink/renderer/core/frame/frame_owner.h"
#include "third_party/blink/renderer/core/html/html_element.h"

namespace blink {

class HTMLFrameOwnerElement : public HTMLElement, public FrameOwner {
 public:
  using HTMLElement::HTMLElement;
  bool IsLocal() const override { return true; }
};

class HTMLIFrameElement final : public HTMLFrameOwnerElement {
 public:
  using HTMLFrameOwnerElement::HTMLFrameOwnerElement;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_FRAME_OWNER_ELEMENT_H_
