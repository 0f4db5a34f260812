// Stand-in for the platform's net/base/data_url.h: parsing of data URLs (RFC
// 2397).
#ifndef NET_BASE_DATA_URL_H_
#define NET_BASE_DATA_URL_H_

#include <string>

class GURL;

namespace net {

class DataURL {
 public:
  // Fills the media type (lower case; "text/plain" when the URL names none or
  // an invalid one), the character set ("US-ASCII" when none is named and the
  // type is defaulted) and the decoded data. False for a URL that is not a data
  // URL, has no comma, or whose base64 payload is invalid; the outputs are then
  // unspecified.
  static bool Parse(const GURL& url,
                    std::string* mime_type,
                    std::string* charset,
                    std::string* data);
};

}  // namespace net

#endif  // NET_BASE_DATA_URL_H_
