// libFuzzer entry point for the cosmetic-resources messages a renderer sends.

#include <cstddef>
#include <cstdint>

#include "chrome/browser/welm_adblock/cosmetic_resources_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  welm_adblock::FuzzCosmeticResourcesMessages(data, size);
  return 0;
}
