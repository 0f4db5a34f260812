#include "adblock_engine/serialization.h"

#include <cstring>
#include <utility>

#include "adblock_engine/flat_data.h"

namespace adblock_core {
namespace {

// Layout (little endian):
//   header:  magic "WELMADB\0", u32 version, u32 reserved (0), u64 payload
//            size, u64 checksum
//   payload: the network filters (records, details, text bytes, u64 site
//            hashes), then the cosmetic filters (records, text bytes, u64 site
//            hashes); each array a u32 count, then the elements as in memory
constexpr char kMagic[8] = {'W', 'E', 'L', 'M', 'A', 'D', 'B', '\0'};

void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetU64(const char* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);
  return v;
}

}  // namespace

uint64_t Checksum(std::string_view data) {
  // Four lanes of eight bytes (little endian) with a multiply-xorshift mix,
  // independent so that they run in parallel: it catches damage, not forgery,
  // and keeps a restore's checksum cheap.
  constexpr uint64_t kMul = 0xff51afd7ed558ccdull;
  auto mix = [](uint64_t h, uint64_t word) {
    h = (h ^ word) * kMul;
    return h ^ (h >> 29);
  };
  auto load = [&](size_t at) {
    uint64_t word;
    std::memcpy(&word, data.data() + at, 8);
    return word;
  };
  uint64_t lanes[4] = {0x9e3779b97f4a7c15ull ^ data.size(),
                       0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                       0x27d4eb2f165667c5ull};
  size_t i = 0;
  for (; i + 32 <= data.size(); i += 32) {
    for (int k = 0; k < 4; ++k)
      lanes[k] = mix(lanes[k], load(i + 8 * k));
  }
  uint64_t h = lanes[0];
  for (int k = 1; k < 4; ++k)
    h = mix(h, lanes[k]);
  for (; i + 8 <= data.size(); i += 8)
    h = mix(h, load(i));
  uint64_t tail = 0;
  for (int k = 0; i < data.size(); ++i, ++k)
    tail |= static_cast<uint64_t>(static_cast<uint8_t>(data[i])) << (8 * k);
  h = mix(h, tail);
  h ^= h >> 32;
  return h * kMul;
}

std::string SerializeFilters(const FilterStore& network,
                             const CosmeticFilterCache& cosmetic) {
  std::string payload;
  network.AppendTo(payload);
  cosmetic.AppendTo(payload);
  std::string data(kMagic, sizeof(kMagic));
  WriteU32(data, kSerializationVersion);
  WriteU32(data, 0);
  PutU64(data, payload.size());
  PutU64(data, Checksum(payload));
  return data + payload;
}

bool DeserializeFilters(std::string_view data,
                        FilterStore& network_out,
                        CosmeticFilterCache& cosmetic_out) {
  if (data.size() < kSerializationHeaderSize ||
      std::memcmp(data.data(), kMagic, sizeof(kMagic)) != 0) {
    return false;
  }
  uint32_t version, reserved;
  std::memcpy(&version, data.data() + 8, 4);
  std::memcpy(&reserved, data.data() + 12, 4);
  const uint64_t size = GetU64(data.data() + 16);
  const uint64_t checksum = GetU64(data.data() + 24);
  std::string_view payload = data.substr(kSerializationHeaderSize);
  if (version != kSerializationVersion || reserved != 0 ||
      size != payload.size() || checksum != Checksum(payload)) {
    return false;
  }
  FilterStore network;
  CosmeticFilterCache cosmetic;
  if (!FilterStore::Read(payload, network) ||
      !CosmeticFilterCache::Read(payload, cosmetic) || !payload.empty()) {
    return false;
  }
  network_out = std::move(network);
  cosmetic_out = std::move(cosmetic);
  return true;
}

}  // namespace adblock_core
