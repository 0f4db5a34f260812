// The body of the terminal text fuzz target, shared with its gtest.
#ifndef CHROME_COMMON_TERMINAL_TEXT_FUZZ_TERMINAL_TEXT_FUZZER_BODY_H_
#define CHROME_COMMON_TERMINAL_TEXT_FUZZ_TERMINAL_TEXT_FUZZER_BODY_H_

#include <string_view>

namespace welm {

// Escapes `input` for the terminal and checks what the escaping promises: the
// result is well-formed UTF-8 without a C0 control, DEL or a C1 control, and
// text that holds none of them, nor a backslash or a malformed byte, comes
// back as it was. False when any of that fails.
bool TerminalTextHolds(std::string_view input);

}  // namespace welm

#endif  // CHROME_COMMON_TERMINAL_TEXT_FUZZ_TERMINAL_TEXT_FUZZER_BODY_H_
