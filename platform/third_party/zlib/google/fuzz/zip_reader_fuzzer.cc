// libFuzzer entry point for the zip reader over archives held in memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "third_party/zlib/google/fuzz/zip_reader_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!zip::ZipReaderKeepsPromises(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
