// libFuzzer entry point for the number conversions: integer readers against a
// reference, doubles through their shortest text, hex both ways.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/strings/fuzz/string_number_conversions_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!base::StringNumberConversionsHold(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
