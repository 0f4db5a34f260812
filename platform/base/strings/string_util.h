// Stand-in for the platform's string utilities: trims, case, comparison,
// replacement, joining.
#ifndef BASE_STRINGS_STRING_UTIL_H_
#define BASE_STRINGS_STRING_UTIL_H_

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/string_piece.h"

namespace base {

// How prefix and suffix tests treat letters. INSENSITIVE_ASCII folds A-Z only, so accented letters
// still have to match exactly.
enum class CompareCase {
  SENSITIVE,
  INSENSITIVE_ASCII,
};

// Bit flags that serve both as a request (which ends to trim) and as a report (which ends were
// cut). Each end needs its own bit because the code tests them with & and combines them with |.
enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

// Holds the same six characters that IsAsciiWhitespace accepts. Change both together, or trimming
// and collapsing will disagree about what whitespace is.
inline constexpr char kWhitespaceASCII[] = " \t\n\v\f\r";
// The six ASCII characters for 16-bit text; unlike kWhitespaceUTF16, it leaves characters such as
// U+00A0 alone.
inline constexpr char16_t kWhitespaceASCIIAs16[] = u" \t\n\v\f\r";
// Every Unicode White_Space character.
inline constexpr char16_t kWhitespaceUTF16[] =
    u"\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680\u2000\u2001\u2002"
    u"\u2003\u2004"
    u"\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";

// Unlike the C library's isspace, this does not depend on the locale and accepts negative char
// values. The same holds for the other character tests below.
template <std::integral Char>
constexpr bool IsAsciiWhitespace(Char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' ||
         c == '\v';
}
// Both ranges are written out, since the characters between 'Z' and 'a', such as '[' and '_', must
// not count as letters.
template <std::integral Char>
constexpr bool IsAsciiAlpha(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
template <std::integral Char>
constexpr bool IsAsciiUpper(Char c) {
  return c >= 'A' && c <= 'Z';
}
template <std::integral Char>
constexpr bool IsAsciiLower(Char c) {
  return c >= 'a' && c <= 'z';
}
template <std::integral Char>
constexpr bool IsAsciiDigit(Char c) {
  return c >= '0' && c <= '9';
}
template <std::integral Char>
constexpr bool IsAsciiAlphaNumeric(Char c) {
  return IsAsciiAlpha(c) || IsAsciiDigit(c);
}
template <std::integral Char>
constexpr bool IsHexDigit(Char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The value of a hexadecimal digit; -1 for any other character.
constexpr int HexDigitToInt(char c) {
  if (IsAsciiDigit(c)) {
    return c - '0';
  }
  // The offset of 10 puts the letters after the digits: 'c' gives 2 + 10 = 12, and 'F' gives 15.
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}
// Covers the space up to '~', 32 to 126, so tabs and line breaks are not printable here. Bytes
// above 126 fail too: signed ones are negative, unsigned ones too large.
template <std::integral Char>
constexpr bool IsAsciiPrintable(Char c) {
  return c >= ' ' && c <= '~';
}
// Upper and lower case lie 32 apart in ASCII, so 'A' (65) becomes 'a' (97). The sum is an int and
// needs the cast back to char.
constexpr char ToLowerASCII(char c) {
  return IsAsciiUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
}
constexpr char16_t ToLowerASCII(char16_t c) {
  return IsAsciiUpper(c) ? static_cast<char16_t>(c + ('a' - 'A')) : c;
}
// The reverse step, applied only to a-z; digits, punctuation and non-ASCII bytes come back
// unchanged.
constexpr char ToUpperASCII(char c) {
  return IsAsciiLower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
}
constexpr char16_t ToUpperASCII(char16_t c) {
  return IsAsciiLower(c) ? static_cast<char16_t>(c - ('a' - 'A')) : c;
}
bool IsUnicodeWhitespace(char32_t c);

// The string forms share their name with the single-character ones and return a new string,
// leaving the argument as it was.
std::string ToLowerASCII(StringPiece str);
std::u16string ToLowerASCII(StringPiece16 str);
std::string ToUpperASCII(StringPiece str);
std::u16string ToUpperASCII(StringPiece16 str);

// Strings of different length are unequal at once. Use CompareCaseInsensitiveASCII where an order
// is needed.
bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b);
bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b);
// -1, 0 or 1, comparing ASCII letters without case.
int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b);

// Case matters unless the caller says otherwise. An empty search_for is a prefix of every string,
// and one longer than str never matches.
bool StartsWith(StringPiece str,
                StringPiece search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool StartsWith(StringPiece16 str,
                StringPiece16 search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
// Mirrors StartsWith at the other end, with the same default and the same treatment of an empty
// search_for.
bool EndsWith(StringPiece str,
              StringPiece search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool EndsWith(StringPiece16 str,
              StringPiece16 search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);

// Trims any of |trim_chars| from the given ends. The bool forms return whether
// anything was cut.
bool TrimString(StringPiece input, StringPiece trim_chars, std::string* output);
bool TrimString(StringPiece16 input,
                StringPiece16 trim_chars,
                std::u16string* output);
// The result is a view into input, so it must not outlive the characters behind it. Passing a
// temporary std::string and keeping the result would leave it dangling.
StringPiece TrimString(StringPiece input,
                       StringPiece trim_chars,
                       TrimPositions positions);
StringPiece16 TrimString(StringPiece16 input,
                         StringPiece16 trim_chars,
                         TrimPositions positions);

// The TrimPositions result says which ends had whitespace.
TrimPositions TrimWhitespaceASCII(StringPiece input,
                                  TrimPositions positions,
                                  std::string* output);
// Also returns a view into input. In UTF-8 text, whitespace beyond ASCII stays, since only
// single-byte characters are in the set.
StringPiece TrimWhitespaceASCII(StringPiece input, TrimPositions positions);
TrimPositions TrimWhitespace(StringPiece16 input,
                             TrimPositions positions,
                             std::u16string* output);
// The 16-bit form trims the full Unicode set and returns a view into input.
StringPiece16 TrimWhitespace(StringPiece16 input, TrimPositions positions);

// Trims both ends and turns every inner run of whitespace into one space; with
// |trim_sequences_with_line_breaks| a run containing a line break is removed
// instead.
std::u16string CollapseWhitespace(StringPiece16 text,
                                  bool trim_sequences_with_line_breaks);
// Recognizes only ASCII whitespace; a UTF-8 encoded wide space is kept as ordinary text.
std::string CollapseWhitespaceASCII(StringPiece text,
                                    bool trim_sequences_with_line_breaks);

// Well-formed encoding alone is not enough: each decoded code point must also pass
// IsValidCharacter.
bool IsStringUTF8(StringPiece str);
bool IsStringASCII(StringPiece str);
bool IsStringASCII(StringPiece16 str);
// True for empty input, whatever the set holds.
bool ContainsOnlyChars(StringPiece input, StringPiece characters);

// Changes the string in place, replacing matches that start at or after start_offset. An offset
// past the end or an empty find_this leaves it unchanged.
void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  StringPiece find_this,
                                  StringPiece replace_with);
void ReplaceSubstringsAfterOffset(std::u16string* str,
                                  size_t start_offset,
                                  StringPiece16 find_this,
                                  StringPiece16 replace_with);
// At most one match is replaced: the first that starts at or after start_offset.
void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      StringPiece find_this,
                                      StringPiece replace_with);
void ReplaceFirstSubstringAfterOffset(std::u16string* str,
                                      size_t start_offset,
                                      StringPiece16 find_this,
                                      StringPiece16 replace_with);
// Replaces every character of |replace_chars| with |replace_with|; returns
// whether any was found.
bool ReplaceChars(StringPiece input,
                  StringPiece replace_chars,
                  StringPiece replace_with,
                  std::string* output);
// Output receives the full text even when nothing was removed, and it may be the string that input
// views.
bool RemoveChars(StringPiece input,
                 StringPiece remove_chars,
                 std::string* output);

// The separator goes only between parts, never before the first or after the last. Empty parts
// still count, and an empty list gives an empty string.
std::string JoinString(const std::vector<std::string>& parts,
                       StringPiece separator);
std::string JoinString(const std::vector<StringPiece>& parts,
                       StringPiece separator);
std::string JoinString(std::initializer_list<StringPiece> parts,
                       StringPiece separator);
std::u16string JoinString(const std::vector<std::u16string>& parts,
                          StringPiece16 separator);
std::u16string JoinString(const std::vector<StringPiece16>& parts,
                          StringPiece16 separator);
std::u16string JoinString(std::initializer_list<StringPiece16> parts,
                          StringPiece16 separator);

}  // namespace base

#endif  // BASE_STRINGS_STRING_UTIL_H_
