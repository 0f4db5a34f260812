// libFuzzer entry point for the page loading's HTML reading: the caps and the
// tree's shape hold for any bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/browser/loader/fuzz/html_document_reader_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!content::HtmlReadingHolds(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
