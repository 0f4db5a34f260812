// Stand-in for the platform's net/http/http_util.h: small helpers on header
// text.
#ifndef NET_HTTP_HTTP_UTIL_H_
#define NET_HTTP_HTTP_UTIL_H_

#include <string>
#include <string_view>

namespace net::HttpUtil {

bool IsToken(std::string_view text);
bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b);
std::string ToLowerASCII(std::string_view text);
// Leading and trailing spaces and tabs removed.
std::string_view TrimLWS(std::string_view text);

}  // namespace net::HttpUtil

#endif  // NET_HTTP_HTTP_UTIL_H_
