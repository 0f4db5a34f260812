// Stand-in for the platform's base64url (RFC 4648 URL-safe alphabet) with
// padding policies.
#ifndef BASE_BASE64URL_H_
#define BASE_BASE64URL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/containers/span.h"
#include "base/strings/string_piece.h"

namespace base {

enum class Base64UrlEncodePolicy {
  INCLUDE_PADDING,
  OMIT_PADDING,
};

void Base64UrlEncode(span<const uint8_t> input,
                     Base64UrlEncodePolicy policy,
                     std::string* output);
void Base64UrlEncode(StringPiece input,
                     Base64UrlEncodePolicy policy,
                     std::string* output);

enum class Base64UrlDecodePolicy {
  // Length a multiple of four, padded with '='.
  REQUIRE_PADDING,
  // Padded or not; padding that is present must be correct.
  IGNORE_PADDING,
  // No '=' at all.
  DISALLOW_PADDING,
};

// Rejects the standard alphabet's '+' and '/'. On failure |*output| is left
// unchanged.
bool Base64UrlDecode(StringPiece input,
                     Base64UrlDecodePolicy policy,
                     std::string* output);
std::optional<std::vector<uint8_t>> Base64UrlDecode(
    StringPiece input,
    Base64UrlDecodePolicy policy);

}  // namespace base

#endif  // BASE_BASE64URL_H_
