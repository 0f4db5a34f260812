// libFuzzer entry for the page-translation pump's reading of the page
// script's batches and its answers to them.

#include <cstddef>
#include <cstdint>

#include "components/translate/content/renderer/fuzz/page_translate_messages_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  translate::PageTranslateMessagesFuzzOneInput(data, size);
  return 0;
}
