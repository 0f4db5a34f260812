// libFuzzer entry point for the engine's deserialiser.

#include <cstddef>
#include <cstdint>

#include "adblock_engine/fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  adblock_core::FuzzSerializedInput(data, size);
  return 0;
}
