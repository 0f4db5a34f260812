// Stand-in for blink's Element: a node that may hold children.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_DOM_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_DOM_ELEMENT_H_

#include "third_party/blink/renderer/core/dom/node.h"

namespace blink {

class Element : public ContainerNode {
 public:
  explicit Element(Document& document) : ContainerNode(&document) {}
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_DOM_ELEMENT_H_
