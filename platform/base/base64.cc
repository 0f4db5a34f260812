/*
 * Encodes bytes to base64 and decodes them back. Both decoding entry points go through DecodeImpl,
 * which first settles whitespace and padding according to the policy and then runs one shared bit
 * loop. They decode into a local string, so a failure halfway leaves no partial result with the
 * caller.
 */
#include "base/base64.h"

#include "base/strings/string_util.h"

namespace base {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns the 6-bit value of a character, or -1 for anything outside the alphabet, which includes
// '=' and whitespace.
int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') {
    return c - 'A';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 26;
  }
  if (c >= '0' && c <= '9') {
    return c - '0' + 52;
  }
  if (c == '+') {
    return 62;
  }
  if (c == '/') {
    return 63;
  }
  return -1;
}

bool DecodeImpl(StringPiece input,
                Base64DecodePolicy policy,
                std::string* out) {
  // Declared outside the branch because `input` is later made to view it and must stay valid
  // through the decoding loop.
  std::string clean;
  if (policy == Base64DecodePolicy::kForgiving) {
    for (const char c : input) {
      if (!IsAsciiWhitespace(c)) {
        clean.push_back(c);
      }
    }
    input = clean;
    // Padding is removed only when it completes a group of four; otherwise the '=' stays and fails
    // in DecodeChar.
    if (input.size() % 4 == 0 && !input.empty() && input.back() == '=') {
      input.remove_suffix(1);
      if (!input.empty() && input.back() == '=') {
        input.remove_suffix(1);
      }
    }
    // A lone last character holds 6 bits, too few for a byte.
    if (input.size() % 4 == 1) {
      return false;
    }
  } else {
    if (input.size() % 4 != 0) {
      return false;
    }
    size_t padding = 0;
    // Strips two at most, so "Z===" becomes "Z=" and the remaining '=' is refused below.
    while (padding < 2 && padding < input.size() &&
           input[input.size() - 1 - padding] == '=') {
      ++padding;
    }
    input.remove_suffix(padding);
  }
  out->reserve(input.size() * 3 / 4);
  uint32_t accumulator = 0;
  int bits = 0;
  for (const char c : input) {
    const int value = DecodeChar(c);
    if (value < 0) {
      return false;
    }
    // "Zg" gives 25 and 32, so 25 * 64 + 32 = 1632 with 12 bits; shifting out 4 yields 102, 'f',
    // and the 4 leftover bits are zero. "Zh" leaves a 1 there and fails. Older bits shifted off
    // the top have already been written out.
    accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<char>((accumulator >> bits) & 0xFF));
    }
  }
  // Leftover bits of the last group must be zero, as in a canonical encoding.
  return (accumulator & ((1u << bits) - 1)) == 0;
}

}  // namespace

void Base64EncodeAppend(span<const uint8_t> input, std::string* output) {
  // Rounds up to whole groups: 4 input bytes need (4 + 2) / 3 * 4 = 8 characters.
  output->reserve(output->size() + (input.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= input.size(); i += 3) {
    const uint32_t v = (input[i] << 16) | (input[i + 1] << 8) | input[i + 2];
    output->push_back(kAlphabet[(v >> 18) & 63]);
    output->push_back(kAlphabet[(v >> 12) & 63]);
    output->push_back(kAlphabet[(v >> 6) & 63]);
    output->push_back(kAlphabet[v & 63]);
  }
  const size_t rest = input.size() - i;
  // One leftover byte fills two characters and two fill three; '=' completes the group of four.
  if (rest == 1) {
    const uint32_t v = input[i] << 16;
    output->push_back(kAlphabet[(v >> 18) & 63]);
    output->push_back(kAlphabet[(v >> 12) & 63]);
    output->append("==");
  } else if (rest == 2) {
    const uint32_t v = (input[i] << 16) | (input[i + 1] << 8);
    output->push_back(kAlphabet[(v >> 18) & 63]);
    output->push_back(kAlphabet[(v >> 12) & 63]);
    output->push_back(kAlphabet[(v >> 6) & 63]);
    output->push_back('=');
  }
}

std::string Base64Encode(span<const uint8_t> input) {
  std::string out;
  Base64EncodeAppend(input, &out);
  return out;
}

std::string Base64Encode(StringPiece input) {
  return Base64Encode(as_byte_span(input));
}

bool Base64Decode(StringPiece input,
                  std::string* output,
                  Base64DecodePolicy policy) {
  std::string decoded;
  if (!DecodeImpl(input, policy, &decoded)) {
    return false;
  }
  *output = std::move(decoded);
  return true;
}

std::optional<std::vector<uint8_t>> Base64Decode(StringPiece input) {
  std::string decoded;
  if (!DecodeImpl(input, Base64DecodePolicy::kStrict, &decoded)) {
    return std::nullopt;
  }
  return std::vector<uint8_t>(decoded.begin(), decoded.end());
}

}  // namespace base
