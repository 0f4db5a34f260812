// Stand-in for the platform's low-level UTF helpers: read and write one code
// point at a time.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

#include <cstddef>
#include <string>

#include "base/third_party/icu/icu_utf.h"

namespace base {

inline constexpr base_icu::UChar32 kUnicodeReplacementCharacter = 0xFFFD;

// A scalar value that is not a noncharacter (U+FDD0..U+FDEF,
// U+xxFFFE/U+xxFFFF).
inline bool IsValidCharacter(base_icu::UChar32 code_point) {
  return (code_point >= 0 && code_point < 0xD800) ||
         (code_point >= 0xE000 && code_point < 0xFDD0) ||
         (code_point > 0xFDEF && code_point <= 0x10FFFF &&
          (code_point & 0xFFFE) != 0xFFFE);
}

// A Unicode scalar value (noncharacters included).
inline bool IsValidCodepoint(base_icu::UChar32 code_point) {
  return (code_point >= 0 && code_point < 0xD800) ||
         (code_point >= 0xE000 && code_point <= 0x10FFFF);
}

// Reads the code point starting at |*char_index| and leaves |*char_index| on
// its last unit. On an ill-formed sequence returns false with |*code_point| set
// to U+FFFD and |*char_index| on the last unit of the maximal ill-formed
// subpart, so that the caller's ++ resumes after it.
bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point);
bool ReadUnicodeCharacter(const char16_t* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point);
bool ReadUnicodeCharacter(const wchar_t* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point);

// Appends |code_point| (U+FFFD when it is not a scalar value); returns the
// number of units written.
size_t WriteUnicodeCharacter(base_icu::UChar32 code_point, std::string* output);
size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                             std::u16string* output);
size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                             std::wstring* output);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
