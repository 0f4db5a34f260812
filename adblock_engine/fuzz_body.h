// The bodies shared by the fuzz targets and their bounded gtest run: the input
// as serialised engine bytes, and as a filter list; every query is driven over
// the engines that result.

#ifndef ADBLOCK_ENGINE_FUZZ_BODY_H_
#define ADBLOCK_ENGINE_FUZZ_BODY_H_

#include <cstddef>
#include <cstdint>

namespace adblock_core {

// Must be refused, or restore an engine that answers queries; also tried under
// a valid header so that the payload's own checks are reached.
void FuzzSerializedInput(const uint8_t* data, size_t size);

// Compiles, answers and survives a serialisation round trip unchanged.
void FuzzListInput(const uint8_t* data, size_t size);

// Both of the above.
void FuzzEngineInput(const uint8_t* data, size_t size);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_FUZZ_BODY_H_
