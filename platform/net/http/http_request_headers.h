// Stand-in for the platform's net/http/http_request_headers.h: the header lines
// of a request.
#ifndef NET_HTTP_HTTP_REQUEST_HEADERS_H_
#define NET_HTTP_HTTP_REQUEST_HEADERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Names compare without regard to case and keep the case first given. A plain
// value type.
class HttpRequestHeaders {
 public:
  struct HeaderKeyValuePair {
    std::string key;
    std::string value;
  };
  using HeaderVector = std::vector<HeaderKeyValuePair>;

  static constexpr char kAccept[] = "Accept";
  static constexpr char kAcceptEncoding[] = "Accept-Encoding";
  static constexpr char kAcceptLanguage[] = "Accept-Language";
  static constexpr char kAuthorization[] = "Authorization";
  static constexpr char kCacheControl[] = "Cache-Control";
  static constexpr char kContentLength[] = "Content-Length";
  static constexpr char kContentType[] = "Content-Type";
  static constexpr char kCookie[] = "Cookie";
  static constexpr char kOrigin[] = "Origin";
  static constexpr char kRange[] = "Range";
  static constexpr char kReferer[] = "Referer";
  static constexpr char kUserAgent[] = "User-Agent";

  static constexpr char kGetMethod[] = "GET";
  static constexpr char kHeadMethod[] = "HEAD";
  static constexpr char kPostMethod[] = "POST";
  static constexpr char kPutMethod[] = "PUT";
  static constexpr char kDeleteMethod[] = "DELETE";

  HttpRequestHeaders();
  HttpRequestHeaders(const HttpRequestHeaders&);
  HttpRequestHeaders(HttpRequestHeaders&&);
  HttpRequestHeaders& operator=(const HttpRequestHeaders&);
  HttpRequestHeaders& operator=(HttpRequestHeaders&&);
  ~HttpRequestHeaders();

  // A name must be an HTTP token and a value must hold no CR, LF or NUL; others
  // are refused (ignored with a log line) so that no caller can inject a header
  // line.
  static bool IsValidHeaderName(std::string_view name);
  static bool IsValidHeaderValue(std::string_view value);

  bool IsEmpty() const { return headers_.empty(); }
  bool HasHeader(std::string_view key) const;
  std::optional<std::string> GetHeader(std::string_view key) const;
  // Replaces any value of |key|.
  void SetHeader(std::string_view key, std::string_view value);
  void SetHeaderIfMissing(std::string_view key, std::string_view value);
  void RemoveHeader(std::string_view key);
  void Clear() { headers_.clear(); }
  void MergeFrom(const HttpRequestHeaders& other);

  const HeaderVector& GetHeaderVector() const { return headers_; }
  // "Name: value\r\n" lines followed by an empty line.
  std::string ToString() const;

  friend bool operator==(const HttpRequestHeaders& a,
                         const HttpRequestHeaders& b);

 private:
  HeaderVector::iterator Find(std::string_view key);
  HeaderVector::const_iterator Find(std::string_view key) const;

  HeaderVector headers_;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_REQUEST_HEADERS_H_
