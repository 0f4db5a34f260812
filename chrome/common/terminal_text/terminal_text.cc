/*
 * Makes control characters visible in two ways. Plain text is decoded one character at a time and
 * rebuilt, with UTF-16 converted first; JSON is scanned as bytes, since just one two-byte pattern
 * has to change there.
 */
#include "chrome/common/terminal_text/terminal_text.h"

#include <cstdint>

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/strings/utf_string_conversions.h"

namespace welm {
namespace {

bool IsC1Control(base_icu::UChar32 code_point) {
  return code_point >= 0x80 && code_point <= 0x9F;
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t start = i;
    base_icu::UChar32 code_point;
    if (!base::ReadUnicodeCharacter(text.data(), text.size(), &i,
                                    &code_point)) {
      // On failure too, `i` stands on the last byte consumed, so this covers the whole malformed
      // run: a cut-off E0 A4 shows as `\xe0\xa4`.
      for (size_t k = start; k <= i; ++k) {
        base::StringAppendF(&escaped, "\\x%02x", static_cast<uint8_t>(text[k]));
      }
      continue;
    }
    switch (code_point) {
      case '\\':
        escaped += "\\\\";
        // Continues the for loop, so the character is not appended a second time below.
        continue;
      case '\t':
        escaped += "\\t";
        continue;
      case '\n':
        escaped += "\\n";
        continue;
      case '\r':
        escaped += "\\r";
        continue;
      default:
        break;
    }
    if (code_point < 0x20 || code_point == 0x7F) {
      base::StringAppendF(&escaped, "\\x%02x",
                          static_cast<unsigned>(code_point));
    } else if (IsC1Control(code_point)) {
      base::StringAppendF(&escaped, "\\u%04x",
                          static_cast<unsigned>(code_point));
    } else {
      // Copies the source bytes: a three-byte character read from 0 leaves `i` at 2, so 2 - 0 + 1
      // = 3 bytes go over.
      escaped.append(text.substr(start, i - start + 1));
    }
  }
  return escaped;
}

std::string EscapeForTerminal(std::u16string_view text) {
  return EscapeForTerminal(base::UTF16ToUTF8(text));
}

std::string EscapeJsonForTerminal(std::string_view json) {
  std::string escaped;
  escaped.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    // U+0080..U+009F are C2 80..C2 9F in UTF-8, and C2 is never a
    // continuation byte, so the bytes alone tell them.
    const uint8_t second =
        i + 1 < json.size() ? static_cast<uint8_t>(json[i + 1]) : 0;
    if (static_cast<uint8_t>(json[i]) == 0xC2 && IsC1Control(second)) {
      base::StringAppendF(&escaped, "\\u%04x", static_cast<unsigned>(second));
      ++i;
    } else {
      escaped += json[i];
    }
  }
  return escaped;
}

}  // namespace welm
