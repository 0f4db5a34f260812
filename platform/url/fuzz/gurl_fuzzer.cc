// libFuzzer entry point for GURL parsing: canonical forms parse back to
// themselves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/gurl_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!url::GURLRoundTripHolds(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
