// libFuzzer entry point for the engine's filter-list parser and compiler.

#include <cstddef>
#include <cstdint>

#include "adblock_engine/fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  adblock_core::FuzzListInput(data, size);
  return 0;
}
