// Stand-in for blink's Element: a node that may hold children, with its tag
// name and attributes as the parser gave them.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_DOM_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_DOM_ELEMENT_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "third_party/blink/renderer/core/dom/node.h"

namespace blink {

class Element : public ContainerNode {
 public:
  explicit Element(Document& document, std::string tag_name = std::string())
      : ContainerNode(&document), tag_name_(std::move(tag_name)) {}

  // Lower case for HTML elements.
  const std::string& tagName() const { return tag_name_; }
  // The empty text when the element has no such attribute.
  const std::string& getAttribute(std::string_view name) const;
  bool hasAttribute(std::string_view name) const;
  void setAttribute(std::string name, std::string value);

 private:
  const std::string tag_name_;
  std::vector<std::pair<std::string, std::string>> attributes_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_DOM_ELEMENT_H_
