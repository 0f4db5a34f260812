// libFuzzer entry point for data-URL parsing: what an accepted URL gives, and
// payloads carried whole in both encodings.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/base/fuzz/data_url_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!net::DataURLParseHolds(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
