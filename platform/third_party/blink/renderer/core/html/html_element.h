// Stand-in for blink's HTMLElement and HTMLDivElement.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_ELEMENT_H_

#include "third_party/blink/renderer/core/dom/element.h"

namespace blink {

// Adds only a type to Element and inherits its constructor, so the tag name is whatever the caller
// passes, empty by default.
class HTMLElement : public Element {
 public:
  using Element::Element;
};

// The class does not set a tag name itself; the caller supplies it.
class HTMLDivElement final : public HTMLElement {
 public:
  using HTMLElement::HTMLElement;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_ELEMENT_H_
