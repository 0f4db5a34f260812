/*
 * Decodes and encodes single Unicode code points in UTF-8, UTF-16 and wide strings. The readers
 * leave the index on the last unit they used, so a caller's loop increment moves to the next
 * character. Ill-formed input still yields a code point, U+FFFD, which can be passed straight to a
 * writer. The functions share no state.
 */
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point) {
  // The bytes are viewed as unsigned because a signed char would make the range checks on lead
  // bytes fail. The index must be below src_len on entry, as the first byte is read without a
  // check.
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  size_t i = *char_index;
  const unsigned char lead = s[i];
  if (lead < 0x80) {
    *code_point = lead;
    return true;
  }
  // Well-formed sequences per the Unicode table of UTF-8 byte sequences: the
  // lead byte fixes the length and the range of the second byte; later bytes
  // are 0x80..0xBF.
  size_t length = 0;
  unsigned char second_low = 0x80, second_high = 0xBF;
  base_icu::UChar32 value = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    // After 0xE0, a second byte below 0xA0 would encode a value under U+0800, which fits in two
    // bytes. After 0xED, one above 0x9F would encode a surrogate.
    if (lead == 0xE0) {
      second_low = 0xA0;
    } else if (lead == 0xED) {
      second_high = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    // After 0xF0, a second byte below 0x90 would give a value under U+10000; after 0xF4, one above
    // 0x8F would pass U+10FFFF.
    if (lead == 0xF0) {
      second_low = 0x90;
    } else if (lead == 0xF4) {
      second_high = 0x8F;
    }
  } else {
    *code_point = kUnicodeReplacementCharacter;
    // The index stays on the bad lead byte, so just that byte is consumed.
    return false;
  }
  for (size_t k = 1; k < length; ++k) {
    const size_t pos = i + k;
    const unsigned char low = k == 1 ? second_low : 0x80;
    const unsigned char high = k == 1 ? second_high : 0xBF;
    // The offending byte is not consumed, since it may start a character of its own. For E2 82 7A
    // the check fails at the third byte, the index stops on 82, and the next read returns 'z'.
    if (pos >= src_len || s[pos] < low || s[pos] > high) {
      *char_index = pos - 1;
      *code_point = kUnicodeReplacementCharacter;
      return false;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (s[pos] & 0x3F);
  }
  *char_index = i + length - 1;
  *code_point = value;
  return true;
}

bool ReadUnicodeCharacter(const char16_t* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point) {
  const base_icu::UChar32 unit = src[*char_index];
  if (!base_icu::IsSurrogate(unit)) {
    *code_point = unit;
    return true;
  }
  // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A lead without a trail consumes one unit,
  // so the unit after it is read afresh.
  if (base_icu::IsLeadSurrogate(unit) && *char_index + 1 < src_len &&
      base_icu::IsTrailSurrogate(src[*char_index + 1])) {
    *code_point =
        0x10000 + ((unit - 0xD800) << 10) + (src[*char_index + 1] - 0xDC00);
    ++*char_index;
    return true;
  }
  *code_point = kUnicodeReplacementCharacter;
  return false;
}

bool ReadUnicodeCharacter(const wchar_t* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point) {
  // One wide unit is taken as a whole code point, so surrogate values are rejected rather than
  // paired.
  const auto value = static_cast<base_icu::UChar32>(src[*char_index]);
  if (!IsValidCodepoint(value)) {
    *code_point = kUnicodeReplacementCharacter;
    return false;
  }
  *code_point = value;
  return true;
}

size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                             std::string* output) {
  // Substituting before the length is chosen means an invalid value is written as the three bytes
  // of U+FFFD.
  if (!IsValidCodepoint(code_point)) {
    code_point = kUnicodeReplacementCharacter;
  }
  const auto c = static_cast<uint32_t>(code_point);
  if (c < 0x80) {
    output->push_back(static_cast<char>(c));
    return 1;
  }
  if (c < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (c >> 6)));
    output->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    return 2;
  }
  if (c < 0x10000) {
    output->push_back(static_cast<char>(0xE0 | (c >> 12)));
    output->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    return 3;
  }
  output->push_back(static_cast<char>(0xF0 | (c >> 18)));
  output->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  return 4;
}

size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                             std::u16string* output) {
  if (!IsValidCodepoint(code_point)) {
    code_point = kUnicodeReplacementCharacter;
  }
  if (code_point < 0x10000) {
    output->push_back(static_cast<char16_t>(code_point));
    return 1;
  }
  // Splits the offset into two ten-bit halves: U+1F600 gives v = 0xF600, hence D800 + 3D and DC00
  // + 200, or D83D DE00.
  const base_icu::UChar32 v = code_point - 0x10000;
  output->push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
  output->push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
  return 2;
}

size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                             std::wstring* output) {
  if (!IsValidCodepoint(code_point)) {
    code_point = kUnicodeReplacementCharacter;
  }
  output->push_back(static_cast<wchar_t>(code_point));
  return 1;
}

}  // namespace base
