// Stand-in for the platform's StrCat/StrAppend: concatenation without
// temporaries.
#ifndef BASE_STRINGS_STRCAT_H_
#define BASE_STRINGS_STRCAT_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace base {

// Joins string pieces into a new string or onto an existing one, for 8-bit and 16-bit text. The
// pieces are views, so their characters must stay alive through the call. An empty list gives an
// empty string or leaves the destination unchanged.
inline std::string StrCat(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const auto piece : pieces) {
    size += piece.size();
  }
  std::string result;
  // With the total length reserved first, the appends below need no further allocation.
  result.reserve(size);
  for (const auto piece : pieces) {
    result.append(piece);
  }
  return result;
}

inline std::u16string StrCat(
    std::initializer_list<std::u16string_view> pieces) {
  std::u16string result;
  for (const auto piece : pieces) {
    result.append(piece);
  }
  return result;
}

inline void StrAppend(std::string* dest,
                      std::initializer_list<std::string_view> pieces) {
  for (const auto piece : pieces) {
    dest->append(piece);
  }
}

inline void StrAppend(std::u16string* dest,
                      std::initializer_list<std::u16string_view> pieces) {
  for (const auto piece : pieces) {
    dest->append(piece);
  }
}

}  // namespace base

#endif  // BASE_STRINGS_STRCAT_H_
