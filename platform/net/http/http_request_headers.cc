/*
 * Stores request headers in a vector in the order they were first set, with at most one entry per
 * name. The writers that add or change an entry go through SetHeader(), which checks name and
 * value before touching the vector, and lookups share Find(), which ignores case. ToString()
 * writes the block out in stored order, and equality is built on that text.
 */
#include "net/http/http_request_headers.h"

#include <algorithm>

#include "base/logging.h"
#include "net/http/http_util.h"

namespace net {

HttpRequestHeaders::HttpRequestHeaders() = default;
HttpRequestHeaders::HttpRequestHeaders(const HttpRequestHeaders&) = default;
HttpRequestHeaders::HttpRequestHeaders(HttpRequestHeaders&&) = default;
HttpRequestHeaders& HttpRequestHeaders::operator=(const HttpRequestHeaders&) =
    default;
HttpRequestHeaders& HttpRequestHeaders::operator=(HttpRequestHeaders&&) =
    default;
HttpRequestHeaders::~HttpRequestHeaders() = default;

bool HttpRequestHeaders::IsValidHeaderName(std::string_view name) {
  return HttpUtil::IsToken(name);
}

bool HttpRequestHeaders::IsValidHeaderValue(std::string_view value) {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) ==
         std::string_view::npos;
}

bool HttpRequestHeaders::HasHeader(std::string_view key) const {
  return Find(key) != headers_.end();
}

std::optional<std::string> HttpRequestHeaders::GetHeader(
    std::string_view key) const {
  auto it = Find(key);
  if (it == headers_.end()) {
    return std::nullopt;
  }
  return it->value;
}

void HttpRequestHeaders::SetHeader(std::string_view key,
                                   std::string_view value) {
  // On refusal the headers stay as they were, including an earlier value of the same name.
  if (!IsValidHeaderName(key) || !IsValidHeaderValue(value)) {
    LOG(ERROR) << "Refusing an invalid request header " << key;
    return;
  }
  auto it = Find(key);
  if (it != headers_.end()) {
    // Only the value changes: setting "accept" after "Accept" keeps the first spelling and its
    // place in the order.
    it->value = std::string(value);
  } else {
    headers_.push_back({std::string(key), std::string(value)});
  }
}

void HttpRequestHeaders::SetHeaderIfMissing(std::string_view key,
                                            std::string_view value) {
  if (!HasHeader(key)) {
    SetHeader(key, value);
  }
}

void HttpRequestHeaders::RemoveHeader(std::string_view key) {
  // Erasing one entry is enough, because SetHeader() never adds a second one for a name.
  auto it = Find(key);
  if (it != headers_.end()) {
    headers_.erase(it);
  }
}

// On a name held by both, the value from |other| wins; names new to this object go to the end in
// the order of |other|.
void HttpRequestHeaders::MergeFrom(const HttpRequestHeaders& other) {
  for (const HeaderKeyValuePair& pair : other.headers_) {
    SetHeader(pair.key, pair.value);
  }
}

std::string HttpRequestHeaders::ToString() const {
  std::string out;
  for (const HeaderKeyValuePair& pair : headers_) {
    out.append(pair.key).append(": ").append(pair.value).append("\r\n");
  }
  out.append("\r\n");
  return out;
}

// Stricter than lookup: the same headers in another order, or with names in another case, compare
// unequal.
bool operator==(const HttpRequestHeaders& a, const HttpRequestHeaders& b) {
  return a.ToString() == b.ToString();
}

HttpRequestHeaders::HeaderVector::iterator HttpRequestHeaders::Find(
    std::string_view key) {
  return std::find_if(
      headers_.begin(), headers_.end(), [key](const HeaderKeyValuePair& pair) {
        return HttpUtil::EqualsCaseInsensitiveASCII(pair.key, key);
      });
}

HttpRequestHeaders::HeaderVector::const_iterator HttpRequestHeaders::Find(
    std::string_view key) const {
  return std::find_if(
      headers_.begin(), headers_.end(), [key](const HeaderKeyValuePair& pair) {
        return HttpUtil::EqualsCaseInsensitiveASCII(pair.key, key);
      });
}

}  // namespace net
