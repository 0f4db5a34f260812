/*
 * Converts between UTF-8, UTF-16 and code points without a failure result, and trims white space.
 * Decoding relies on ICU macros that replace ill-formed UTF-8, while both encoders pass through
 * AppendUtf8, which replaces what is not a valid code point. Thus bad input costs some characters
 * but never the whole text.
 */
#include "components/welm_captions/text_preparation_util.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace welm_captions::internal {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsCodePoint(char32_t c) {
  return c < 0xD800 || (c >= 0xE000 && c <= 0x10FFFF);
}

void AppendUtf8(char32_t c, std::string& out) {
  // The replacement must come first, because U8_APPEND_UNSAFE does no checking of its own.
  if (!IsCodePoint(c)) {
    c = kReplacementCharacter;
  }
  char buffer[U8_MAX_LENGTH];
  size_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  out.append(buffer, length);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // The byte count is an upper bound for the units: even a 4-byte sequence gives just 2.
  out.reserve(text.size());
  const char* s = text.data();
  const size_t length = text.size();
  size_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT_OR_FFFD(s, i, length, c);
    if (U_IS_BMP(c)) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // U+1F600, for example, is split into 0xD83D and 0xDE00.
      out.push_back(U16_LEAD(c));
      out.push_back(U16_TRAIL(c));
    }
  }
  return out;
}

std::u32string Utf8ToCodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const char* s = text.data();
  const size_t length = text.size();
  size_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT_OR_FFFD(s, i, length, c);
    out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is enough: a BMP character takes at most 3, and a surrogate pair takes 4
  // for its 2 units.
  out.reserve(text.size() * 3);
  const char16_t* s = text.data();
  const size_t length = text.size();
  size_t i = 0;
  while (i < length) {
    UChar32 c;
    // U16_NEXT hands back an unpaired surrogate as it is, and AppendUtf8 then turns it into
    // U+FFFD.
    U16_NEXT(s, i, length, c);
    AppendUtf8(static_cast<char32_t>(c), out);
  }
  return out;
}

std::string CodePointsToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) {
    AppendUtf8(c, out);
  }
  return out;
}

bool IsPlatformWhitespace(char32_t c) {
  switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::u16string_view TrimPlatformWhitespace(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  // Testing single units is enough, since the white-space set lies within the BMP and contains no
  // surrogates.
  while (begin < end && IsPlatformWhitespace(text[begin])) {
    ++begin;
  }
  while (end > begin && IsPlatformWhitespace(text[end - 1])) {
    --end;
  }
  // The result is a view into the caller's text, and is empty when the text is all white space.
  return text.substr(begin, end - begin);
}

}  // namespace welm_captions::internal
