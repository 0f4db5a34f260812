// Stand-in for the platform's URL formatter: a URL's text for display (its
// whole text; the platform's elisions are not part of the stand-in).
#ifndef COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_
#define COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "url/gurl.h"

namespace url_formatter {

inline std::u16string FormatUrl(const GURL& url) {
  return base::UTF8ToUTF16(url.possibly_invalid_spec());
}

}  // namespace url_formatter

#endif  // COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_
