// libFuzzer entry for the transliteration model-file parser.

#include <cstddef>
#include <cstdint>

#include "components/omnibox/browser/xlit_model_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XlitModelFuzzOneInput(data, size);
  return 0;
}
