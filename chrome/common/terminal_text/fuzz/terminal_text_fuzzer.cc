// libFuzzer entry point for the terminal text escaping: no control character
// reaches the terminal, and plain text is kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chrome/common/terminal_text/fuzz/terminal_text_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!welm::TerminalTextHolds(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
