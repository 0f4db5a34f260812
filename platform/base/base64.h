// Stand-in for the platform's base64 (RFC 4648 standard alphabet).
#ifndef BASE_BASE64_H_
#define BASE_BASE64_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/containers/span.h"
#include "base/strings/string_piece.h"

namespace base {

enum class Base64DecodePolicy {
  // Padding required, no whitespace: exactly what Base64Encode produces.
  kStrict,
  // The WHATWG "forgiving-base64 decode": ASCII whitespace is skipped and
  // padding is optional.
  kForgiving,
};

std::string Base64Encode(span<const uint8_t> input);
std::string Base64Encode(StringPiece input);
void Base64EncodeAppend(span<const uint8_t> input, std::string* output);

// On failure |*output| is left unchanged.
bool Base64Decode(StringPiece input,
                  std::string* output,
                  Base64DecodePolicy policy = Base64DecodePolicy::kStrict);
std::optional<std::vector<uint8_t>> Base64Decode(StringPiece input);

}  // namespace base

#endif  // BASE_BASE64_H_
