/*
 * Validates and rewrites text one byte or character at a time: a strict UTF-8 check, a base64
 * decoder and escapers for JavaScript and JSON strings. The functions keep no state between calls,
 * and both escapers write their numeric escapes through AppendHexEscape. Neither escaper validates
 * its input, and bytes from 0x80 up are copied as they are, apart from two line separators in
 * JavaScript strings.
 */
#include "adblock_engine/text_util.h"

#include <cstdint>
#include <cstring>

namespace adblock_core {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes exactly `digits` hex digits, highest first: '<' (0x3C) with prefix 'x' and two digits
// gives \x3c.
void AppendHexEscape(char prefix,
                     unsigned value,
                     int digits,
                     std::string& out) {
  out.push_back('\\');
  out.push_back(prefix);
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out.push_back(kHex[(value >> shift) & 0xF]);
}

// Returns -1 for '=' too, so the caller must deal with padding first.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Filter texts are nearly all ASCII: eight bytes at a time.
    if (n - i >= 8) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      // The mask picks the top bit of each byte; if one is set, the character at `i` is decoded
      // singly and the next round tries eight bytes again.
      if (!(word & 0x8080808080808080ull)) {
        i += 8;
        continue;
      }
    }
    uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    // C0 and C1 could only start overlong forms, and F5 and above only values past U+10FFFF, so no
    // branch takes them.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len)
      return false;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Examples are E0 80 80 (overlong), F4 90 80 80 (0x110000) and ED A0 80 (the surrogate
    // 0xD800). Two-byte forms need no test, as C2 already starts at 0x80.
    if ((len == 3 && cp < 0x800) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only in the last two places of the last group; elsewhere '=' fails in
      // Base64Value.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad)
        return std::nullopt;
      v[k] = Base64Value(c);
      if (v[k] < 0)
        return std::nullopt;
    }
    // "QUI=" gives 16, 20, 8 and 0, so 0x414200; with one pad, only "AB" is written.
    uint32_t triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<char>(triple >> 16));
    if (pad < 2)
      out.push_back(static_cast<char>((triple >> 8) & 0xFF));
    if (pad < 1)
      out.push_back(static_cast<char>(triple & 0xFF));
  }
  return out;
}

std::string EscapeForJsString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\\':
      case '\'':
      case '"':
      case '`':
        out.push_back('\\');
        out.push_back(c);
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      // Escaping these keeps "</script>" and "<!--" out of inline scripts and "${" out of template
      // literals.
      case '<':
      case '>':
      case '$':
        AppendHexEscape('x', static_cast<uint8_t>(c), 2, out);
        continue;
      default:
        break;
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and be taken
    // for control characters.
    if (static_cast<uint8_t>(c) < 0x20) {
      AppendHexEscape('x', static_cast<uint8_t>(c), 2, out);
    } else if (static_cast<uint8_t>(c) == 0xE2 && i + 2 < text.size() &&
               static_cast<uint8_t>(text[i + 1]) == 0x80 &&
               (static_cast<uint8_t>(text[i + 2]) == 0xA8 ||
                static_cast<uint8_t>(text[i + 2]) == 0xA9)) {
      // U+2028 and U+2029 end lines inside string literals of older engines.
      AppendHexEscape(
          'u', static_cast<uint8_t>(text[i + 2]) == 0xA8 ? 0x2028 : 0x2029, 4,
          out);
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void AppendJsonString(std::string_view text, std::string& out) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // JSON has no \x escape, so control characters take the four-digit form.
        if (static_cast<uint8_t>(c) < 0x20)
          AppendHexEscape('u', static_cast<uint8_t>(c), 4, out);
        else
          out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace adblock_core
