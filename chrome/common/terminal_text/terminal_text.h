// Text from pages and servers as the shell's roads print it. A terminal acts on
// the control characters it is sent (ESC starts a sequence that can move the
// cursor, erase lines or retitle the window; U+009B does as much on some), so
// a page's title could otherwise rewrite the road's own output. Any thread.
#ifndef CHROME_COMMON_TERMINAL_TEXT_TERMINAL_TEXT_H_
#define CHROME_COMMON_TERMINAL_TEXT_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace welm {

// `text` with its control characters as visible escapes: tab, line feed and
// carriage return as `\t`, `\n`, `\r`, the other C0 controls and DEL as `\x1b`,
// the C1 controls as `\u009b`, each byte that is not part of well-formed UTF-8
// as `\xNN`, and a backslash as `\\`, so that no escape can be forged. Every
// other character is kept as it is.
std::string EscapeForTerminal(std::string_view text);
std::string EscapeForTerminal(std::u16string_view text);

// A line of the JSON that base::JSONWriter writes, for a terminal: the writer
// escapes the C0 controls and DEL but leaves the C1 controls as they are, so
// these are written as JSON's own escapes (`\u009b`) and the line reads as the
// same JSON.
std::string EscapeJsonForTerminal(std::string_view json);

}  // namespace welm

#endif  // CHROME_COMMON_TERMINAL_TEXT_TERMINAL_TEXT_H_
