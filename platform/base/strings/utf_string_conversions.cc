/*
 * Converts whole strings between UTF-8, UTF-16 and wide text. The Unicode conversions go through
 * one template that reads a code point and writes it in the target encoding until the input ends.
 * The overloads returning a string drop the well-formedness result, while those with an output
 * pointer pass it on. The ASCII pair skips decoding and copies unit by unit.
 */
#include "base/strings/utf_string_conversions.h"

#include "base/check.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {
namespace {

template <typename SrcChar, typename DestString>
bool Convert(const SrcChar* src, size_t src_len, DestString* output) {
  // Earlier content is discarded, so src must not point into output.
  output->clear();
  // This is a starting size, not a limit: one UTF-16 unit can become three UTF-8 bytes.
  output->reserve(src_len);
  bool ok = true;
  for (size_t i = 0; i < src_len; ++i) {
    base_icu::UChar32 code_point;
    // The reader moves i to the last unit it used and sets code_point even on failure, so the
    // write below needs no branch.
    if (!ReadUnicodeCharacter(src, src_len, &i, &code_point)) {
      ok = false;
    }
    WriteUnicodeCharacter(code_point, output);
  }
  return ok;
}

}  // namespace

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output) {
  return Convert(src, src_len, output);
}

std::u16string UTF8ToUTF16(std::string_view utf8) {
  std::u16string out;
  Convert(utf8.data(), utf8.size(), &out);
  return out;
}

bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output) {
  return Convert(src, src_len, output);
}

std::string UTF16ToUTF8(std::u16string_view utf16) {
  std::string out;
  Convert(utf16.data(), utf16.size(), &out);
  return out;
}

bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output) {
  return Convert(src, src_len, output);
}

std::string WideToUTF8(std::wstring_view wide) {
  std::string out;
  Convert(wide.data(), wide.size(), &out);
  return out;
}

std::wstring UTF8ToWide(std::string_view utf8) {
  std::wstring out;
  Convert(utf8.data(), utf8.size(), &out);
  return out;
}

std::u16string WideToUTF16(std::wstring_view wide) {
  std::u16string out;
  Convert(wide.data(), wide.size(), &out);
  return out;
}

std::wstring UTF16ToWide(std::u16string_view utf16) {
  std::wstring out;
  Convert(utf16.data(), utf16.size(), &out);
  return out;
}

std::u16string ASCIIToUTF16(std::string_view ascii) {
  // The copy below widens each char by itself, which matches UTF-16 only for ASCII.
  DCHECK(IsStringASCII(ascii)) << ascii;
  return std::u16string(ascii.begin(), ascii.end());
}

std::string UTF16ToASCII(std::u16string_view utf16) {
  // Narrowing to char would lose the upper bits of a non-ASCII unit.
  DCHECK(IsStringASCII(utf16)) << UTF16ToUTF8(utf16);
  return std::string(utf16.begin(), utf16.end());
}

}  // namespace base
