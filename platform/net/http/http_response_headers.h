// Stand-in for the platform's net/http/http_response_headers.h: the status line
// and header lines of a response.
#ifndef NET_HTTP_HTTP_RESPONSE_HEADERS_H_
#define NET_HTTP_HTTP_RESPONSE_HEADERS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace net {

// Shared by reference between the loader and whoever reads the response;
// mutated only before it is handed out. Header names compare without regard to
// case.
class HttpResponseHeaders
    : public base::RefCountedThreadSafe<HttpResponseHeaders> {
 public:
  // |raw_headers| is the status line and header lines, separated by '\0' (the
  // platform's form) or by line breaks. A missing or malformed status line
  // reads as "HTTP/1.0 200 OK", as the platform does for a response without
  // one.
  explicit HttpResponseHeaders(std::string_view raw_headers);

  // Null when the text holds a NUL byte (line breaks separate the lines).
  static scoped_refptr<HttpResponseHeaders> TryToCreate(
      std::string_view headers);

  HttpResponseHeaders(const HttpResponseHeaders&) = delete;
  HttpResponseHeaders& operator=(const HttpResponseHeaders&) = delete;

  int response_code() const { return response_code_; }
  // "HTTP/1.1 404 Not Found", without a line break.
  std::string GetStatusLine() const;
  std::string GetStatusText() const { return status_text_; }

  // All values of |name| joined by ", ", or nothing when absent.
  std::optional<std::string> GetNormalizedHeader(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // True when one of the comma-separated values of |name| equals |value|
  // (ignoring case).
  bool HasHeaderValue(std::string_view name, std::string_view value) const;
  // Walks the values of |name| one line at a time; start with *iter = 0.
  bool EnumerateHeader(size_t* iter,
                       std::string_view name,
                       std::string* value) const;
  // Walks every line in order; start with *iter = 0.
  bool EnumerateHeaderLines(size_t* iter,
                            std::string* name,
                            std::string* value) const;

  // The Content-Length value, or -1 when absent or not a non-negative number.
  int64_t GetContentLength() const;
  // The media type of Content-Type in lower case, without parameters.
  bool GetMimeType(std::string* mime_type) const;
  bool GetCharset(std::string* charset) const;
  // True for a 301, 302, 303, 307 or 308 with a Location; |location| gets its
  // value.
  bool IsRedirect(std::string* location) const;

  void AddHeader(std::string_view name, std::string_view value);
  void SetHeader(std::string_view name, std::string_view value);
  void RemoveHeader(std::string_view name);
  void ReplaceStatusLine(std::string_view new_status);

  // The status line and headers in the platform's form: '\0' after each line,
  // one more at the end.
  std::string raw_headers() const;

 private:
  friend class base::RefCountedThreadSafe<HttpResponseHeaders>;
  ~HttpResponseHeaders();

  void ParseStatusLine(std::string_view line);

  std::string http_version_ = "HTTP/1.0";
  int response_code_ = 200;
  std::string status_text_ = "OK";
  std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_RESPONSE_HEADERS_H_
