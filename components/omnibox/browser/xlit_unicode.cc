/*
 * Converts with ICU in a single call per direction: the buffer is sized for the worst case up
 * front, then trimmed to the length ICU reports.
 */
#include "components/omnibox/browser/xlit_unicode.h"

#include <unicode/ustring.h>

std::u16string XlitUTF8ToUTF16(std::string_view utf8) {
  // A UTF-8 byte never yields more than one UTF-16 unit: three bytes become one unit, four become
  // two.
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()),
                       static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &status);
  // ASCII input fills the buffer exactly and leaves no room for a terminator; ICU reports that as
  // a warning, which U_FAILURE does not count.
  if (U_FAILURE(status)) {
    return std::u16string();
  }
  out.resize(static_cast<size_t>(length));
  return out;
}

std::string XlitUTF16ToUTF8(std::u16string_view utf16) {
  // One unit takes at most three bytes; a surrogate pair needs four, below the six reserved.
  std::string out(utf16.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(utf16.data()),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr,
                     &status);
  if (U_FAILURE(status)) {
    return std::string();
  }
  out.resize(static_cast<size_t>(length));
  return out;
}
