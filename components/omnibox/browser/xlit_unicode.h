// UTF-8 / UTF-16 conversion for the transliteration engine; ill-formed input
// becomes U+FFFD.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_UNICODE_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_UNICODE_H_

#include <string>
#include <string_view>

std::u16string XlitUTF8ToUTF16(std::string_view utf8);
std::string XlitUTF16ToUTF8(std::u16string_view utf16);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_UNICODE_H_
