// Stand-in for the platform's copy of ICU's UTF macros: the code point type and
// surrogate tests.
#ifndef BASE_THIRD_PARTY_ICU_ICU_UTF_H_
#define BASE_THIRD_PARTY_ICU_ICU_UTF_H_

#include <cstdint>

namespace base_icu {

using UChar32 = int32_t;

constexpr bool IsSurrogate(UChar32 c) {
  return (c & 0xFFFFF800) == 0xD800;
}
constexpr bool IsLeadSurrogate(UChar32 c) {
  return (c & 0xFFFFFC00) == 0xD800;
}
constexpr bool IsTrailSurrogate(UChar32 c) {
  return (c & 0xFFFFFC00) == 0xDC00;
}

}  // namespace base_icu

#endif  // BASE_THIRD_PARTY_ICU_ICU_UTF_H_
