// The body shared by the fuzz target and its bounded gtest run: treats the
// input as serialised engine bytes and as a filter list, and drives every query
// over the results.

#ifndef ADBLOCK_ENGINE_FUZZ_BODY_H_
#define ADBLOCK_ENGINE_FUZZ_BODY_H_

#include <cstddef>
#include <cstdint>

namespace adblock_core {

void FuzzEngineInput(const uint8_t* data, size_t size);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_FUZZ_BODY_H_
