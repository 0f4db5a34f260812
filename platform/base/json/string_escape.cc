/*
 * Escapes text for a JSON string literal by decoding one code point at a time and appending either
 * an escape or the character's UTF-8. GetQuotedJSONString uses the same routine but drops its
 * report about ill-formed input.
 */
#include "base/json/string_escape.h"

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

bool EscapeJSONString(std::string_view str,
                      bool put_in_quotes,
                      std::string* dest) {
  if (put_in_quotes) {
    dest->push_back('"');
  }
  bool did_replacement = false;
  for (size_t i = 0; i < str.size(); ++i) {
    base_icu::UChar32 code_point;
    // The call moves i to the last byte it consumed and ++i then steps past it: for a two-byte
    // character at 0, i becomes 1, then 2. After a failure code_point is still used, as the
    // replacement to write.
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point)) {
      did_replacement = true;
    }
    // Inside this switch, continue moves on to the next character, while break falls through to
    // the general output below.
    switch (code_point) {
      case '\b':
        dest->append("\\b");
        continue;
      case '\f':
        dest->append("\\f");
        continue;
      case '\n':
        dest->append("\\n");
        continue;
      case '\r':
        dest->append("\\r");
        continue;
      case '\t':
        dest->append("\\t");
        continue;
      case '\\':
        dest->append("\\\\");
        continue;
      case '"':
        dest->append("\\\"");
        continue;
      // '<' closes a <script> when JSON is inlined into a page; U+2028/U+2029
      // end a line in older JavaScript.
      case '<':
      case 0x2028:
      case 0x2029:
        StringAppendF(dest, "\\u%04X", static_cast<unsigned>(code_point));
        continue;
      default:
        break;
    }
    if (code_point < 0x20 || code_point == 0x7F) {
      StringAppendF(dest, "\\u%04X", static_cast<unsigned>(code_point));
    } else {
      WriteUnicodeCharacter(code_point, dest);
    }
  }
  if (put_in_quotes) {
    dest->push_back('"');
  }
  return !did_replacement;
}

std::string GetQuotedJSONString(std::string_view str) {
  std::string dest;
  EscapeJSONString(str, true, &dest);
  return dest;
}

}  // namespace base
