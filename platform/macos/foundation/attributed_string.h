// Stand-in for Foundation's `AttributedString` (its characters only).
#ifndef MACOS_FOUNDATION_ATTRIBUTED_STRING_H_
#define MACOS_FOUNDATION_ATTRIBUTED_STRING_H_

#include <string>
#include <utility>

namespace foundation {

class AttributedString {
 public:
  explicit AttributedString(std::string characters)
      : characters_(std::move(characters)) {}

  // `String(text.characters)`, as UTF-8.
  const std::string& characters() const { return characters_; }

 private:
  std::string characters_;
};

}  // namespace foundation

#endif  // MACOS_FOUNDATION_ATTRIBUTED_STRING_H_
