// The token index: each filter sits under one token of its pattern, the rarest
// among the filters being indexed, so that a request only visits the filters
// under its own URL tokens. Filters without a usable token sit in a fallback
// bucket that every request visits.

#ifndef ADBLOCK_ENGINE_TOKEN_INDEX_H_
#define ADBLOCK_ENGINE_TOKEN_INDEX_H_

#include <algorithm>
#include <cstdint>
#include <vector>

#include "adblock_engine/network_filter.h"

namespace adblock_core {

// Gives every filter whose index token is not chosen yet the least frequent of
// its candidate tokens among all `filters`.
void ChooseIndexTokens(std::vector<NetworkFilter>& filters);

class TokenIndex {
 public:
  // Indexes `members` (positions in `filters`) under their chosen tokens.
  void Build(const std::vector<NetworkFilter>& filters,
             const std::vector<uint32_t>& members);

  // Calls `visit(filter_position)` for the filters under `tokens` (sorted,
  // unique) and the fallback bucket, until it returns true; returns whether it
  // did.
  template <typename Fn>
  bool Visit(const std::vector<uint32_t>& tokens, Fn visit) const {
    for (uint32_t id : fallback_) {
      if (visit(id))
        return true;
    }
    if (keys_.empty())
      return false;
    for (uint32_t token : tokens) {
      uint32_t k = Find(token);
      if (k == kNoBucket)
        continue;
      for (uint32_t i = offsets_[k]; i < offsets_[k + 1]; ++i) {
        if (visit(ids_[i]))
          return true;
      }
    }
    return false;
  }

  size_t fallback_size() const { return fallback_.size(); }

 private:
  static constexpr uint32_t kNoBucket = UINT32_MAX;

  // Open addressing over `keys_`: a lookup costs about one cache miss.
  uint32_t Find(uint32_t token) const {
    for (uint32_t slot = Slot(token);; slot = (slot + 1) & mask_) {
      uint32_t k = slots_[slot];
      if (k == kNoBucket || keys_[k] == token)
        return k;
    }
  }
  uint32_t Slot(uint32_t token) const {
    return (token * 2654435769u) >> shift_ & mask_;
  }

  std::vector<uint32_t> slots_;  // bucket number or kNoBucket
  uint32_t mask_ = 0;
  uint32_t shift_ = 0;
  std::vector<uint32_t> keys_;     // sorted tokens
  std::vector<uint32_t> offsets_;  // keys_.size() + 1 entries into ids_
  std::vector<uint32_t> ids_;
  std::vector<uint32_t> fallback_;
};

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_TOKEN_INDEX_H_
