// The engine's serialised form: a versioned, checksummed header over the
// compiled filters' flat arrays. Reading validates every length, count, span,
// flag and text against the input before anything is used, so a damaged or
// hostile file is refused rather than trusted.

#ifndef ADBLOCK_ENGINE_SERIALIZATION_H_
#define ADBLOCK_ENGINE_SERIALIZATION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "adblock_engine/cosmetic_cache.h"
#include "adblock_engine/filter_store.h"

namespace adblock_core {

// Bumped whenever the layout below changes; older data is refused and
// recompiled.
inline constexpr uint32_t kSerializationVersion = 5;
inline constexpr size_t kSerializationHeaderSize = 32;

std::string SerializeFilters(const FilterStore& network,
                             const CosmeticFilterCache& cosmetic);

// False, with the outputs untouched, unless `data` is exactly one well-formed
// serialisation.
bool DeserializeFilters(std::string_view data,
                        FilterStore& network,
                        CosmeticFilterCache& cosmetic);

uint64_t Checksum(std::string_view data);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_SERIALIZATION_H_
