/*
 * Builds base64url on top of the standard base64 functions by swapping '+' and '/' for '-' and
 * '_'. Decoding applies the padding policy first, then restores the standard form and leaves the
 * remaining checks to the strict decoder.
 */
#include "base/base64url.h"

#include <algorithm>

#include "base/base64.h"

namespace base {

void Base64UrlEncode(span<const uint8_t> input,
                     Base64UrlEncodePolicy policy,
                     std::string* output) {
  *output = Base64Encode(input);
  std::replace(output->begin(), output->end(), '+', '-');
  std::replace(output->begin(), output->end(), '/', '_');
  if (policy == Base64UrlEncodePolicy::OMIT_PADDING) {
    // For empty input there is no such character, so npos is mapped to length 0.
    const size_t end = output->find_last_not_of('=');
    output->resize(end == std::string::npos ? 0 : end + 1);
  }
}

void Base64UrlEncode(StringPiece input,
                     Base64UrlEncodePolicy policy,
                     std::string* output) {
  Base64UrlEncode(as_byte_span(input), policy, output);
}

bool Base64UrlDecode(StringPiece input,
                     Base64UrlDecodePolicy policy,
                     std::string* output) {
  // Has to precede the replacement below, after which a '+' in the input would look like a
  // translated '-'.
  if (input.find_first_of("+/") != StringPiece::npos) {
    return false;
  }
  const bool has_padding = input.find('=') != StringPiece::npos;
  switch (policy) {
    case Base64UrlDecodePolicy::REQUIRE_PADDING:
      if (input.size() % 4 != 0) {
        return false;
      }
      break;
    case Base64UrlDecodePolicy::IGNORE_PADDING:
      break;
    case Base64UrlDecodePolicy::DISALLOW_PADDING:
      if (has_padding) {
        return false;
      }
      break;
  }
  std::string standard(input);
  std::replace(standard.begin(), standard.end(), '-', '+');
  std::replace(standard.begin(), standard.end(), '_', '/');
  // Padding that is present goes through as it is, for the strict decoder to judge. Missing
  // padding is filled in: three characters get one '=', four get none.
  if (!has_padding) {
    standard.append((4 - standard.size() % 4) % 4, '=');
  }
  return Base64Decode(standard, output);
}

std::optional<std::vector<uint8_t>> Base64UrlDecode(
    StringPiece input,
    Base64UrlDecodePolicy policy) {
  std::string decoded;
  if (!Base64UrlDecode(input, policy, &decoded)) {
    return std::nullopt;
  }
  return std::vector<uint8_t>(decoded.begin(), decoded.end());
}

}  // namespace base
