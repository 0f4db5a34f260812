// Stand-in for the platform's UTF-8/UTF-16/wide conversions; ill-formed input
// becomes U+FFFD.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

#include <string>
#include <string_view>

namespace base {

// The bool forms return false when the input was ill-formed; the output is
// still complete, with each ill-formed subpart replaced by U+FFFD.
bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output);
std::u16string UTF8ToUTF16(std::string_view utf8);
bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output);
std::string UTF16ToUTF8(std::u16string_view utf16);
bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output);
std::string WideToUTF8(std::wstring_view wide);
std::wstring UTF8ToWide(std::string_view utf8);
std::u16string WideToUTF16(std::wstring_view wide);
std::wstring UTF16ToWide(std::u16string_view utf16);

// The input must be ASCII (checked in debug builds).
std::u16string ASCIIToUTF16(std::string_view ascii);
std::string UTF16ToASCII(std::u16string_view utf16);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
