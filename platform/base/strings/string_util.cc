/*
 * Implements trimming, case mapping, comparison, replacement and joining for both 8-bit and 16-bit
 * strings. Each algorithm that serves both widths is written once as a template in the anonymous
 * namespace, and the public overloads only choose the character type, the whitespace set or a
 * flag. Case handling touches ASCII letters alone, so other code units pass through unchanged. The
 * functions keep no state between calls; results come back as new strings, through an output
 * pointer, or as views into the caller's input.
 */
#include "base/strings/string_util.h"

#include <algorithm>

#include "base/strings/utf_string_conversion_utils.h"

namespace base {
namespace {

// Copies the text and then maps it in place, one code unit at a time, so the length never changes.
// The call inside the loop resolves to the single-character overload of ToLowerASCII.
template <typename Str>
Str ToLowerImpl(std::basic_string_view<typename Str::value_type> str) {
  Str out(str);
  for (auto& c : out) {
    c = ToLowerASCII(c);
  }
  return out;
}

template <typename Str>
Str ToUpperImpl(std::basic_string_view<typename Str::value_type> str) {
  Str out(str);
  for (auto& c : out) {
    c = ToUpperASCII(c);
  }
  return out;
}

template <typename Char>
bool EqualsCaseInsensitiveImpl(std::basic_string_view<Char> a,
                               std::basic_string_view<Char> b) {
  // Case mapping keeps the length, so different sizes can never match. The check also keeps b[i]
  // in range below.
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerASCII(a[i]) != ToLowerASCII(b[i])) {
      return false;
    }
  }
  return true;
}

template <typename Char>
bool StartsWithImpl(std::basic_string_view<Char> str,
                    std::basic_string_view<Char> search_for,
                    CompareCase case_sensitivity) {
  // A longer search_for cannot match. An empty one passes this check and matches every string, the
  // empty one included.
  if (search_for.size() > str.size()) {
    return false;
  }
  const auto head = str.substr(0, search_for.size());
  return case_sensitivity == CompareCase::SENSITIVE
             ? head == search_for
             : EqualsCaseInsensitiveImpl(head, search_for);
}

template <typename Char>
bool EndsWithImpl(std::basic_string_view<Char> str,
                  std::basic_string_view<Char> search_for,
                  CompareCase case_sensitivity) {
  // Without this check the subtraction below would wrap around, as size_t is unsigned, and substr
  // would throw for the huge offset.
  if (search_for.size() > str.size()) {
    return false;
  }
  const auto tail = str.substr(str.size() - search_for.size());
  return case_sensitivity == CompareCase::SENSITIVE
             ? tail == search_for
             : EqualsCaseInsensitiveImpl(tail, search_for);
}

// Returns the trimmed view and, through |trimmed|, which ends lost characters.
template <typename Char>
std::basic_string_view<Char> TrimImpl(std::basic_string_view<Char> input,
                                      std::basic_string_view<Char> trim_chars,
                                      TrimPositions positions,
                                      TrimPositions* trimmed) {
  // The kept range is [begin, end). For "  a b \n" with TRIM_ALL and whitespace, begin becomes 2
  // and end becomes 5, which leaves "a b" and reports both ends as cut.
  size_t begin = 0;
  size_t end = input.size();
  if (positions & TRIM_LEADING) {
    begin = input.find_first_not_of(trim_chars);
    // Nothing but trim characters, or an empty input: the range starts at the end, so the view is
    // empty.
    if (begin == std::basic_string_view<Char>::npos) {
      begin = input.size();
    }
  }
  if (positions & TRIM_TRAILING) {
    const size_t last = input.find_last_not_of(trim_chars);
    // One past the last kept character. If there is none, end is 0, and the whole input is cut.
    end = last == std::basic_string_view<Char>::npos ? 0 : last + 1;
  }
  // When both ends are trimmed and no character survives, begin is input.size() and end is 0.
  // Raising end keeps end - begin from wrapping around.
  if (end < begin) {
    end = begin;
  }
  if (trimmed) {
    // Collected in an int because combining enumerators with | yields an integer, which is cast
    // back to TrimPositions at the end.
    int result = TRIM_NONE;
    if (begin > 0) {
      result |= TRIM_LEADING;
    }
    if (end < input.size()) {
      result |= TRIM_TRAILING;
    }
    *trimmed = static_cast<TrimPositions>(result);
  }
  return input.substr(begin, end - begin);
}

// Works in one pass with two flags. in_whitespace says the current run has already been handled,
// so its further characters add no space. already_trimmed says that no space from the current run
// is left in the result.
template <typename Str, typename IsSpace>
Str CollapseImpl(std::basic_string_view<typename Str::value_type> text,
                 bool trim_sequences_with_line_breaks,
                 IsSpace is_space) {
  Str result;
  result.reserve(text.size());
  // Leading whitespace is dropped as if it followed a line break.
  bool in_whitespace = true;
  // Starts as true because leading whitespace never put a space in the result, so there is nothing
  // for pop_back to remove.
  bool already_trimmed = true;
  for (const auto c : text) {
    if (is_space(c)) {
      if (!in_whitespace) {
        in_whitespace = true;
        result.push_back(' ');
      }
      // Takes back the space pushed for this run. In "a \n b" the first blank adds a space, the
      // line break removes it, and the last blank adds none because in_whitespace is still set,
      // giving "ab".
      if (trim_sequences_with_line_breaks && !already_trimmed &&
          (c == '\n' || c == '\r')) {
        already_trimmed = true;
        result.pop_back();
      }
    } else {
      in_whitespace = false;
      already_trimmed = false;
      result.push_back(c);
    }
  }
  // Trailing whitespace has left one space at the end, unless a line break already removed it.
  // Testing already_trimmed protects the last real character, and keeps pop_back off an empty
  // string.
  if (in_whitespace && !already_trimmed) {
    result.pop_back();
  }
  return result;
}

template <typename Str>
void DoReplace(Str* str,
               size_t start_offset,
               std::basic_string_view<typename Str::value_type> find_this,
               std::basic_string_view<typename Str::value_type> replace_with,
               bool first_only) {
  // An empty pattern would match at every position, so it is treated as nothing to replace.
  if (find_this.empty()) {
    return;
  }
  size_t pos = str->find(find_this, start_offset);
  while (pos != Str::npos) {
    str->replace(pos, find_this.size(), replace_with);
    if (first_only) {
      return;
    }
    // Continues behind the inserted text, so a replacement that contains find_this cannot cause an
    // endless loop. Replacing "a" by "aa" in "aaa" searches from 2, 4 and then 6, where it stops.
    pos = str->find(find_this, pos + replace_with.size());
  }
}

template <typename Str, typename Parts>
Str JoinImpl(const Parts& parts,
             std::basic_string_view<typename Str::value_type> separator) {
  Str result;
  // A flag is needed because an empty result does not mean that no part was added: joining "" and
  // "a" with "," must give ",a".
  bool first = true;
  for (const auto& part : parts) {
    if (!first) {
      result.append(separator);
    }
    first = false;
    result.append(part);
  }
  return result;
}

}  // namespace

// The range check comes first because the cast to char16_t would cut a larger code point down to
// 16 bits, where 0x10020 would look like a space. The view ends before the array's terminating
// null, so a zero character is not whitespace.
bool IsUnicodeWhitespace(char32_t c) {
  return c <= 0xFFFF &&
         std::u16string_view(kWhitespaceUTF16).find(static_cast<char16_t>(c)) !=
             std::u16string_view::npos;
}

std::string ToLowerASCII(StringPiece str) {
  return ToLowerImpl<std::string>(str);
}
std::u16string ToLowerASCII(StringPiece16 str) {
  return ToLowerImpl<std::u16string>(str);
}
std::string ToUpperASCII(StringPiece str) {
  return ToUpperImpl<std::string>(str);
}
std::u16string ToUpperASCII(StringPiece16 str) {
  return ToUpperImpl<std::u16string>(str);
}

bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  return EqualsCaseInsensitiveImpl(a, b);
}
bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b) {
  return EqualsCaseInsensitiveImpl(a, b);
}

// The first differing character decides after lowering both sides, so "abc" against "ABD" gives -1
// at index 2.
int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = ToLowerASCII(a[i]);
    const char y = ToLowerASCII(b[i]);
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // The common part is equal, so the shorter string sorts first: "ab" comes before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWith(StringPiece str,
                StringPiece search_for,
                CompareCase case_sensitivity) {
  return StartsWithImpl(str, search_for, case_sensitivity);
}
bool StartsWith(StringPiece16 str,
                StringPiece16 search_for,
                CompareCase case_sensitivity) {
  return StartsWithImpl(str, search_for, case_sensitivity);
}
bool EndsWith(StringPiece str,
              StringPiece search_for,
              CompareCase case_sensitivity) {
  return EndsWithImpl(str, search_for, case_sensitivity);
}
bool EndsWith(StringPiece16 str,
              StringPiece16 search_for,
              CompareCase case_sensitivity) {
  return EndsWithImpl(str, search_for, case_sensitivity);
}

// The result is built as a separate string before it is assigned, so input may be a view of
// *output itself. TrimImpl fills in trimmed whenever it gets a non-null pointer.
bool TrimString(StringPiece input,
                StringPiece trim_chars,
                std::string* output) {
  TrimPositions trimmed;
  *output = std::string(TrimImpl(input, trim_chars, TRIM_ALL, &trimmed));
  return trimmed != TRIM_NONE;
}
bool TrimString(StringPiece16 input,
                StringPiece16 trim_chars,
                std::u16string* output) {
  TrimPositions trimmed;
  *output = std::u16string(TrimImpl(input, trim_chars, TRIM_ALL, &trimmed));
  return trimmed != TRIM_NONE;
}
// Passing nullptr skips the report of which ends were cut. Nothing is copied, and the result
// points into input.
StringPiece TrimString(StringPiece input,
                       StringPiece trim_chars,
                       TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}
StringPiece16 TrimString(StringPiece16 input,
                         StringPiece16 trim_chars,
                         TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}

// The result covers only what was cut: whitespace at an end that positions leaves out stays in the
// output and is not reported.
TrimPositions TrimWhitespaceASCII(StringPiece input,
                                  TrimPositions positions,
                                  std::string* output) {
  TrimPositions trimmed;
  *output = std::string(
      TrimImpl(input, StringPiece(kWhitespaceASCII), positions, &trimmed));
  return trimmed;
}
StringPiece TrimWhitespaceASCII(StringPiece input, TrimPositions positions) {
  return TrimImpl(input, StringPiece(kWhitespaceASCII), positions, nullptr);
}
TrimPositions TrimWhitespace(StringPiece16 input,
                             TrimPositions positions,
                             std::u16string* output) {
  TrimPositions trimmed;
  *output = std::u16string(
      TrimImpl(input, StringPiece16(kWhitespaceUTF16), positions, &trimmed));
  return trimmed;
}
StringPiece16 TrimWhitespace(StringPiece16 input, TrimPositions positions) {
  return TrimImpl(input, StringPiece16(kWhitespaceUTF16), positions, nullptr);
}

// The lambda widens each char16_t for IsUnicodeWhitespace. Testing single code units is enough
// because the whitespace set has no surrogates.
std::u16string CollapseWhitespace(StringPiece16 text,
                                  bool trim_sequences_with_line_breaks) {
  return CollapseImpl<std::u16string>(
      text, trim_sequences_with_line_breaks,
      [](char16_t c) { return IsUnicodeWhitespace(c); });
}
std::string CollapseWhitespaceASCII(StringPiece text,
                                    bool trim_sequences_with_line_breaks) {
  return CollapseImpl<std::string>(text, trim_sequences_with_line_breaks,
                                   [](char c) { return IsAsciiWhitespace(c); });
}

// Decodes one character at a time and stops at the first malformed sequence or at a code point
// that IsValidCharacter rejects. An empty string passes.
bool IsStringUTF8(StringPiece str) {
  for (size_t i = 0; i < str.size(); ++i) {
    base_icu::UChar32 code_point;
    // The index goes in by pointer so that the reader can step over the other bytes of a
    // multi-byte character; the loop's ++i then moves to the next one.
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point) ||
        !IsValidCharacter(code_point)) {
      return false;
    }
  }
  return true;
}

bool IsStringASCII(StringPiece str) {
  return std::all_of(str.begin(), str.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass a plain comparison,
    // hence the cast. The char16_t overload needs none, as that type is unsigned.
    return static_cast<unsigned char>(c) < 0x80;
  });
}
bool IsStringASCII(StringPiece16 str) {
  return std::all_of(str.begin(), str.end(),
                     [](char16_t c) { return c < 0x80; });
}

bool ContainsOnlyChars(StringPiece input, StringPiece characters) {
  // Finding no character outside the set means success, so empty input gives true. With an empty
  // set, any non-empty input gives false.
  return input.find_first_not_of(characters) == StringPiece::npos;
}

void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  StringPiece find_this,
                                  StringPiece replace_with) {
  DoReplace(str, start_offset, find_this, replace_with, false);
}
void ReplaceSubstringsAfterOffset(std::u16string* str,
                                  size_t start_offset,
                                  StringPiece16 find_this,
                                  StringPiece16 replace_with) {
  DoReplace(str, start_offset, find_this, replace_with, false);
}
// Shares DoReplace with the functions above; the final true makes it return after one replacement.
void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      StringPiece find_this,
                                      StringPiece replace_with) {
  DoReplace(str, start_offset, find_this, replace_with, true);
}
void ReplaceFirstSubstringAfterOffset(std::u16string* str,
                                      size_t start_offset,
                                      StringPiece16 find_this,
                                      StringPiece16 replace_with) {
  DoReplace(str, start_offset, find_this, replace_with, true);
}

bool ReplaceChars(StringPiece input,
                  StringPiece replace_chars,
                  StringPiece replace_with,
                  std::string* output) {
  // Collects into a local string so that input, and even replace_with, may view *output while the
  // loop still reads them. The reserve is only a starting size, as replace_with can be longer than
  // one character.
  std::string result;
  result.reserve(input.size());
  bool found = false;
  for (const char c : input) {
    if (replace_chars.find(c) != StringPiece::npos) {
      found = true;
      result.append(replace_with);
    } else {
      result.push_back(c);
    }
  }
  *output = std::move(result);
  return found;
}

bool RemoveChars(StringPiece input,
                 StringPiece remove_chars,
                 std::string* output) {
  // Removal is replacement by an empty string. The result says whether a character was removed,
  // and output is written either way.
  return ReplaceChars(input, remove_chars, StringPiece(), output);
}

std::string JoinString(const std::vector<std::string>& parts,
                       StringPiece separator) {
  return JoinImpl<std::string>(parts, separator);
}
std::string JoinString(const std::vector<StringPiece>& parts,
                       StringPiece separator) {
  return JoinImpl<std::string>(parts, separator);
}
// A braced list of literals picks this overload over the vector ones, because C++ ranks a
// conversion to initializer_list higher. The parts are viewed and not copied until they are
// appended.
std::string JoinString(std::initializer_list<StringPiece> parts,
                       StringPiece separator) {
  return JoinImpl<std::string>(parts, separator);
}
std::u16string JoinString(const std::vector<std::u16string>& parts,
                          StringPiece16 separator) {
  return JoinImpl<std::u16string>(parts, separator);
}
std::u16string JoinString(const std::vector<StringPiece16>& parts,
                          StringPiece16 separator) {
  return JoinImpl<std::u16string>(parts, separator);
}
std::u16string JoinString(std::initializer_list<StringPiece16> parts,
                          StringPiece16 separator) {
  return JoinImpl<std::u16string>(parts, separator);
}

}  // namespace base
