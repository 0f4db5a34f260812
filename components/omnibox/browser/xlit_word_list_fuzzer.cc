// libFuzzer entry for the transliteration word-list parser.

#include <cstddef>
#include <cstdint>

#include "components/omnibox/browser/xlit_word_list_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XlitWordListFuzzOneInput(data, size);
  return 0;
}
