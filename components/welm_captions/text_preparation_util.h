// Helpers shared by the text preparation around translation: conversions
// between UTF-8 and the working forms (UTF-16 code units, code points) that
// never fail, and the platform's white-space set. Pure functions; safe to call
// from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_TEXT_PREPARATION_UTIL_H_
#define COMPONENTS_WELM_CAPTIONS_TEXT_PREPARATION_UTIL_H_

#include <string>
#include <string_view>

namespace welm_captions::internal {

// Each ill-formed UTF-8 sequence (its maximal subpart) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::u32string Utf8ToCodePoints(std::string_view text);

// Unpaired surrogates and values that are not code points become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::string CodePointsToUtf8(std::u32string_view text);

// The platform's 25 white-space code points (U+0009 to U+000D, U+0020, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsPlatformWhitespace(char32_t c);

// Removes the platform's white space from both ends.
std::u16string_view TrimPlatformWhitespace(std::u16string_view text);

// Replaces every occurrence of `find` (non-empty) from the start, left to
// right, without overlap; the replacement is not searched again.
template <typename Char>
std::basic_string<Char> ReplaceAll(std::basic_string_view<Char> text,
                                   std::basic_string_view<Char> find,
                                   std::basic_string_view<Char> replacement) {
  std::basic_string<Char> out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t pos = text.find(find); pos != text.npos;
       pos = text.find(find, start)) {
    out.append(text.substr(start, pos - start));
    out.append(replacement);
    start = pos + find.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace welm_captions::internal

#endif  // COMPONENTS_WELM_CAPTIONS_TEXT_PREPARATION_UTIL_H_
