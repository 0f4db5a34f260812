/*
 * Keeps attributes as a list of pairs searched from the front by exact, case-sensitive name;
 * setAttribute overwrites a match in place, so names stay unique.
 */
#include "third_party/blink/renderer/core/dom/element.h"

#include "base/no_destructor.h"

namespace blink {

// A returned reference may point into attributes_, so a later setAttribute can change the text or
// leave the reference dangling.
const std::string& Element::getAttribute(std::string_view name) const {
  for (const auto& [key, value] : attributes_) {
    if (key == name) {
      return value;
    }
  }
  static const base::NoDestructor<std::string> kNone;
  return *kNone;
}

bool Element::hasAttribute(std::string_view name) const {
  for (const auto& attribute : attributes_) {
    if (attribute.first == name) {
      return true;
    }
  }
  return false;
}

void Element::setAttribute(std::string name, std::string value) {
  for (auto& attribute : attributes_) {
    if (attribute.first == name) {
      attribute.second = std::move(value);
      return;
    }
  }
  attributes_.emplace_back(std::move(name), std::move(value));
}

}  // namespace blink
