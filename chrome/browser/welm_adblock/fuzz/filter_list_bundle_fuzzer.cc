// libFuzzer entry point for the bundle parser and verifier.

#include <cstddef>
#include <cstdint>

#include "chrome/browser/welm_adblock/filter_list_bundle_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  welm_adblock::FuzzFilterListBundle(data, size);
  return 0;
}
