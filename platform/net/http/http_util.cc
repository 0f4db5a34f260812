/*
 * Stateless helpers for header text that treat only ASCII letters as having case, whatever the
 * locale.
 */
#include "net/http/http_util.h"

#include <algorithm>
#include <cstring>

namespace net::HttpUtil {

bool IsToken(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  // Unsigned, so that bytes from 0x80 up compare as large values and are refused; a NUL is refused
  // before strchr could match its terminator.
  for (unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7f || std::strchr("()<>@,;:\\\"/[]?={}", c)) {
      return false;
    }
  }
  return true;
}

bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // 'A' is 65 and 'a' is 97, hence the 32.
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) ==
                  (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

std::string ToLowerASCII(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c += 32;
    }
  }
  return out;
}

// The result points into the caller's text, which must outlive it.
std::string_view TrimLWS(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace net::HttpUtil
