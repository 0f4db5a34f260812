// Stand-in for the platform's net/http/http_status_code.h: HTTP status codes
// and their phrases.
#ifndef NET_HTTP_HTTP_STATUS_CODE_H_
#define NET_HTTP_HTTP_STATUS_CODE_H_

namespace net {

// Names a set of HTTP status codes and maps a numeric code to its phrase. The enumerators are
// unscoped and hold the codes themselves, so they compare directly with a plain int such as a
// parsed response code. A new code needs both an enumerator here and a case in the switch below.
enum HttpStatusCode {
  HTTP_OK = 200,
  HTTP_CREATED = 201,
  HTTP_NO_CONTENT = 204,
  HTTP_PARTIAL_CONTENT = 206,
  HTTP_MOVED_PERMANENTLY = 301,
  HTTP_FOUND = 302,
  HTTP_SEE_OTHER = 303,
  HTTP_NOT_MODIFIED = 304,
  HTTP_TEMPORARY_REDIRECT = 307,
  HTTP_PERMANENT_REDIRECT = 308,
  HTTP_BAD_REQUEST = 400,
  HTTP_UNAUTHORIZED = 401,
  HTTP_FORBIDDEN = 403,
  HTTP_NOT_FOUND = 404,
  HTTP_TOO_MANY_REQUESTS = 429,
  HTTP_INTERNAL_SERVER_ERROR = 500,
  HTTP_BAD_GATEWAY = 502,
  HTTP_SERVICE_UNAVAILABLE = 503,
};

// "OK", "Not Found", ...; "Unknown" for a code not listed.
inline const char* GetHttpReasonPhrase(int code) {
  // The switch is on an int, so compilers do not warn about an enumerator without a case; its
  // phrase would simply come out as "Unknown". The phrases are string literals, which callers may
  // keep but must not free.
  switch (code) {
    case HTTP_OK:
      return "OK";
    case HTTP_CREATED:
      return "Created";
    case HTTP_NO_CONTENT:
      return "No Content";
    case HTTP_PARTIAL_CONTENT:
      return "Partial Content";
    case HTTP_MOVED_PERMANENTLY:
      return "Moved Permanently";
    case HTTP_FOUND:
      return "Found";
    case HTTP_SEE_OTHER:
      return "See Other";
    case HTTP_NOT_MODIFIED:
      return "Not Modified";
    case HTTP_TEMPORARY_REDIRECT:
      return "Temporary Redirect";
    case HTTP_PERMANENT_REDIRECT:
      return "Permanent Redirect";
    case HTTP_BAD_REQUEST:
      return "Bad Request";
    case HTTP_UNAUTHORIZED:
      return "Unauthorized";
    case HTTP_FORBIDDEN:
      return "Forbidden";
    case HTTP_NOT_FOUND:
      return "Not Found";
    case HTTP_TOO_MANY_REQUESTS:
      return "Too Many Requests";
    case HTTP_INTERNAL_SERVER_ERROR:
      return "Internal Server Error";
    case HTTP_BAD_GATEWAY:
      return "Bad Gateway";
    case HTTP_SERVICE_UNAVAILABLE:
      return "Service Unavailable";
  }
  // Reached by 418, for example, which has no case above.
  return "Unknown";
}

}  // namespace net

#endif  // NET_HTTP_HTTP_STATUS_CODE_H_
