/*
 * Judges both escapers by their output for arbitrary bytes. The input need not be valid UTF-8 or
 * JSON, and the first broken promise ends the check with false.
 */
#include "chrome/common/terminal_text/fuzz/terminal_text_fuzzer_body.h"

#include <string>

#include "base/strings/utf_string_conversion_utils.h"
#include "chrome/common/terminal_text/terminal_text.h"

namespace welm {
namespace {

bool IsControl(base_icu::UChar32 code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

// Whether `text` is well-formed UTF-8; `plain` tells whether it also holds no
// control character and no backslash.
bool IsWellFormed(std::string_view text, bool* plain) {
  *plain = true;
  // ReadUnicodeCharacter leaves `i` on the last byte of the character, so the loop's increment
  // moves to the next one.
  for (size_t i = 0; i < text.size(); ++i) {
    base_icu::UChar32 code_point;
    if (!base::ReadUnicodeCharacter(text.data(), text.size(), &i,
                                    &code_point)) {
      *plain = false;
      return false;
    }
    if (IsControl(code_point) || code_point == '\\') {
      *plain = false;
    }
  }
  return true;
}

}  // namespace

bool TerminalTextHolds(std::string_view input) {
  const std::string shown = EscapeForTerminal(input);
  bool plain_shown = false;
  if (!IsWellFormed(shown, &plain_shown)) {
    return false;
  }
  for (char c : shown) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Bytes are enough here: those of a multi-byte UTF-8 character are all 0x80 or above, so a
    // match is a control character itself.
    if (byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  bool plain_input = false;
  // The return value is not needed, as malformed input clears `plain_input` as well.
  IsWellFormed(input, &plain_input);
  if (plain_input && shown != input) {
    return false;
  }
  // A JSON line keeps no raw C1 control.
  const std::string json = EscapeJsonForTerminal(input);
  // Written as `i + 1 < size` because `size - 1` would wrap around for an empty string.
  for (size_t i = 0; i + 1 < json.size(); ++i) {
    if (static_cast<unsigned char>(json[i]) == 0xC2 &&
        static_cast<unsigned char>(json[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(json[i + 1]) <= 0x9F) {
      return false;
    }
  }
  return true;
}

}  // namespace welm
