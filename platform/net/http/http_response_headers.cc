/*
 * Parses a raw response header block into a status line and an ordered list of name and value
 * pairs, which may repeat a name. The constructor splits the text into lines, reads the first as
 * the status line and stops at the first blank one. The typed getters for length, media type and
 * charset parse the joined value anew on each call, so they follow later edits to the list.
 * raw_headers() writes a block that the constructor can read back.
 */
#include "net/http/http_response_headers.h"

#include <algorithm>
#include <charconv>

#include "net/http/http_util.h"

namespace net {
namespace {

// The views point into |raw|, which must outlive them. Empty lines are kept, because the
// constructor needs them to find the end of the block.
std::vector<std::string_view> SplitLines(std::string_view raw) {
  std::vector<std::string_view> lines;
  // A single NUL anywhere selects the NUL-separated form, and line feeds then no longer split
  // lines.
  const bool nul_separated = raw.find('\0') != std::string_view::npos;
  const std::string_view separators =
      nul_separated ? std::string_view("\0", 1) : std::string_view("\n");
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find_first_of(separators, start);
    if (end == std::string_view::npos) {
      end = raw.size();
    }
    std::string_view line = raw.substr(start, end - start);
    // Takes the CR off a CRLF line end, so that a blank "\r\n" line comes out empty.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

HttpResponseHeaders::HttpResponseHeaders(std::string_view raw_headers) {
  std::vector<std::string_view> lines = SplitLines(raw_headers);
  size_t i = 0;
  // The first line is used up as the status line even when it does not parse as one.
  if (!lines.empty()) {
    ParseStatusLine(lines[0]);
    i = 1;
  }
  for (; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) {
      // The blank line ends the header block.
      break;
    }
    // A continuation line belongs to the previous header (obsolete folding).
    if ((line.front() == ' ' || line.front() == '\t') && !headers_.empty()) {
      // "X-A: one" followed by "  two" becomes the single value "one two".
      headers_.back().second.append(" ").append(HttpUtil::TrimLWS(line));
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      continue;
    }
    std::string_view name = HttpUtil::TrimLWS(line.substr(0, colon));
    // A name that is not a token, the empty one included, drops the line while parsing goes on.
    if (!HttpUtil::IsToken(name)) {
      continue;
    }
    headers_.emplace_back(
        std::string(name),
        std::string(HttpUtil::TrimLWS(line.substr(colon + 1))));
  }
}

HttpResponseHeaders::~HttpResponseHeaders() = default;

scoped_refptr<HttpResponseHeaders> HttpResponseHeaders::TryToCreate(
    std::string_view headers) {
  // Without this check one NUL would switch SplitLines() to the other separator.
  if (headers.find('\0') != std::string_view::npos) {
    return nullptr;
  }
  return base::MakeRefCounted<HttpResponseHeaders>(headers);
}

// The fields are assigned only after every check has passed, so a bad line leaves the defaults or,
// from ReplaceStatusLine(), the previous status in place.
void HttpResponseHeaders::ParseStatusLine(std::string_view line) {
  // "HTTP/1.1 200 OK"; the reason phrase may be empty or missing.
  if (line.size() < 8 || line.substr(0, 5) != "HTTP/") {
    return;
  }
  size_t space = line.find(' ');
  if (space == std::string_view::npos) {
    return;
  }
  std::string_view rest = line.substr(space + 1);
  int code = 0;
  auto [end, error] = std::from_chars(
      rest.data(), rest.data() + std::min<size_t>(3, rest.size()), code);
  // Three digits must be consumed: "20 OK" stops after two and is rejected, and "099" parses as
  // 99, below the lowest code.
  if (error != std::errc() || end != rest.data() + 3 || code < 100) {
    return;
  }
  http_version_ = std::string(line.substr(0, space));
  response_code_ = code;
  status_text_ = std::string(HttpUtil::TrimLWS(rest.substr(3)));
}

std::string HttpResponseHeaders::GetStatusLine() const {
  std::string line = http_version_ + " " + std::to_string(response_code_);
  if (!status_text_.empty()) {
    line.append(" ").append(status_text_);
  }
  return line;
}

// Two lines with values "a" and "b" give "a, b". A header present with an empty value gives an
// empty string, not nullopt.
std::optional<std::string> HttpResponseHeaders::GetNormalizedHeader(
    std::string_view name) const {
  std::optional<std::string> result;
  for (const auto& [key, value] : headers_) {
    if (!HttpUtil::EqualsCaseInsensitiveASCII(key, name)) {
      continue;
    }
    if (result) {
      result->append(", ");
      result->append(value);
    } else {
      result = value;
    }
  }
  return result;
}

bool HttpResponseHeaders::HasHeader(std::string_view name) const {
  return std::any_of(
      headers_.begin(), headers_.end(), [name](const auto& header) {
        return HttpUtil::EqualsCaseInsensitiveASCII(header.first, name);
      });
}

bool HttpResponseHeaders::HasHeaderValue(std::string_view name,
                                         std::string_view value) const {
  std::optional<std::string> values = GetNormalizedHeader(name);
  if (!values) {
    return false;
  }
  // For "no-cache, no-store" the first item is "no-cache"; the rest after the comma is "
  // no-store", whose space is trimmed before comparing.
  std::string_view rest = *values;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view item = HttpUtil::TrimLWS(rest.substr(0, comma));
    if (HttpUtil::EqualsCaseInsensitiveASCII(item, value)) {
      return true;
    }
    if (comma == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  return false;
}

bool HttpResponseHeaders::EnumerateHeader(size_t* iter,
                                          std::string_view name,
                                          std::string* value) const {
  // |iter| is an index into all headers, not a count of matches. It is left one past the match so
  // that the next call goes on from there; changing the list in between shifts what it points at.
  for (; *iter < headers_.size(); ++*iter) {
    if (HttpUtil::EqualsCaseInsensitiveASCII(headers_[*iter].first, name)) {
      *value = headers_[(*iter)++].second;
      return true;
    }
  }
  return false;
}

bool HttpResponseHeaders::EnumerateHeaderLines(size_t* iter,
                                               std::string* name,
                                               std::string* value) const {
  if (*iter >= headers_.size()) {
    return false;
  }
  *name = headers_[*iter].first;
  *value = headers_[*iter].second;
  ++*iter;
  return true;
}

int64_t HttpResponseHeaders::GetContentLength() const {
  std::optional<std::string> value = GetNormalizedHeader("Content-Length");
  if (!value || value->empty()) {
    return -1;
  }
  int64_t length = -1;
  auto [end, error] =
      std::from_chars(value->data(), value->data() + value->size(), length);
  // The whole value must be one number: trailing text, overflow and a negative value give -1, and
  // so do repeated lines, since "12, 12" stops at the comma.
  if (error != std::errc() || end != value->data() + value->size() ||
      length < 0) {
    return -1;
  }
  return length;
}

bool HttpResponseHeaders::GetMimeType(std::string* mime_type) const {
  std::optional<std::string> value = GetNormalizedHeader("Content-Type");
  if (!value) {
    return false;
  }
  // "Text/HTML; charset=utf-8" is cut at the semicolon and returned as "text/html"; without a
  // semicolon the whole value is taken.
  std::string_view type =
      HttpUtil::TrimLWS(std::string_view(*value).substr(0, value->find(';')));
  if (type.empty()) {
    return false;
  }
  *mime_type = HttpUtil::ToLowerASCII(type);
  return true;
}

bool HttpResponseHeaders::GetCharset(std::string* charset) const {
  std::optional<std::string> value = GetNormalizedHeader("Content-Type");
  if (!value) {
    return false;
  }
  // Lower-casing the whole value lets the search ignore case and also makes the returned charset
  // lower case.
  std::string lower = HttpUtil::ToLowerASCII(*value);
  size_t pos = lower.find("charset=");
  if (pos == std::string::npos) {
    return false;
  }
  // Skips the 8 characters of "charset=", so that `charset="UTF-8"; x=y` yields "utf-8" once the
  // parameter tail and the quotes are gone.
  std::string_view rest = std::string_view(lower).substr(pos + 8);
  rest = rest.substr(0, rest.find(';'));
  rest = HttpUtil::TrimLWS(rest);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
    rest = rest.substr(1, rest.size() - 2);
  }
  *charset = std::string(rest);
  // An empty charset counts as absent, though |charset| has been overwritten by then.
  return !charset->empty();
}

bool HttpResponseHeaders::IsRedirect(std::string* location) const {
  switch (response_code_) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
      break;
    default:
      return false;
  }
  // Takes the first Location line by itself; a joined value would run several URLs together.
  // |location| is written only on success and may be null.
  size_t iter = 0;
  std::string value;
  if (!EnumerateHeader(&iter, "Location", &value) || value.empty()) {
    return false;
  }
  if (location) {
    *location = value;
  }
  return true;
}

// Appends without checking or looking for the name, so a repeated name gets a second line.
void HttpResponseHeaders::AddHeader(std::string_view name,
                                    std::string_view value) {
  headers_.emplace_back(std::string(name), std::string(value));
}

// Replaces every line of that name with one at the end of the list, so the header may change its
// place.
void HttpResponseHeaders::SetHeader(std::string_view name,
                                    std::string_view value) {
  RemoveHeader(name);
  AddHeader(name, value);
}

void HttpResponseHeaders::RemoveHeader(std::string_view name) {
  std::erase_if(headers_, [name](const auto& header) {
    return HttpUtil::EqualsCaseInsensitiveASCII(header.first, name);
  });
}

void HttpResponseHeaders::ReplaceStatusLine(std::string_view new_status) {
  ParseStatusLine(new_status);
}

std::string HttpResponseHeaders::raw_headers() const {
  std::string raw = GetStatusLine();
  raw.push_back('\0');
  for (const auto& [name, value] : headers_) {
    raw.append(name).append(": ").append(value).push_back('\0');
  }
  // Together with the NUL that ends the last line this forms an empty line, where the constructor
  // stops.
  raw.push_back('\0');
  return raw;
}

}  // namespace net
