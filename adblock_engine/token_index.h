// The token index: each filter sits under one token of its pattern, the rarest
// among the filters being indexed, so that a request only visits the filters
// under its own URL tokens. A filter without a usable token that applies only
// on listed sites sits under each of those sites instead, and is visited only
// for requests from them. The rest sit in a fallback bucket that every request
// visits.

#ifndef ADBLOCK_ENGINE_TOKEN_INDEX_H_
#define ADBLOCK_ENGINE_TOKEN_INDEX_H_

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "adblock_engine/filter_store.h"
#include "adblock_engine/network_filter.h"
#include "adblock_engine/request.h"

namespace adblock_core {

// Gives every filter whose index token is not chosen yet the least frequent of
// its candidate tokens among all `filters`.
void ChooseIndexTokens(std::vector<NetworkFilter>& filters);

class TokenIndex {
 public:
  // Indexes `members` (positions in `filters`) under their chosen tokens.
  void Build(const FilterStore& filters, const std::vector<uint32_t>& members);

  // Calls `visit(filter_position)` for the filters of the request's type under
  // its URL tokens, under its initiator's domains and in the fallback bucket,
  // until it returns true; returns whether it did. The type is checked here, on
  // a copy beside the positions, so that filters of other types cost no visit
  // to their (cold) records.
  template <typename Fn>
  bool Visit(const Request& request, Fn visit) const {
    for (const Entry& entry : fallback_) {
      if ((entry.types & request.type) && visit(entry.id))
        return true;
    }
    return by_source_domain_.Visit(*request.source_domains, request.type,
                                   visit) ||
           by_token_.Visit(*request.tokens, request.type, visit);
  }

  size_t fallback_size() const { return fallback_.size(); }

 private:
  struct Entry {
    uint32_t id;     // position in the filters
    uint32_t types;  // the filter's request types
  };

  // Filter entries grouped by a 32-bit key, with open addressing over the
  // keys: a lookup costs about one cache miss.
  class Buckets {
   public:
    // (key, entry) pairs; a filter may sit under several keys.
    void Build(std::vector<std::pair<uint32_t, Entry>> entries);

    // Site hashes are filed under their low 32 bits.
    template <typename Key, typename Fn>
    bool Visit(const std::vector<Key>& keys, uint32_t type, Fn& visit) const {
      if (keys_.empty())
        return false;
      for (Key key : keys) {
        uint32_t k = Find(static_cast<uint32_t>(key));
        if (k == kNoBucket)
          continue;
        for (uint32_t i = offsets_[k]; i < offsets_[k + 1]; ++i) {
          if ((entries_[i].types & type) && visit(entries_[i].id))
            return true;
        }
      }
      return false;
    }

   private:
    static constexpr uint32_t kNoBucket = UINT32_MAX;

    uint32_t Find(uint32_t key) const {
      for (uint32_t slot = Slot(key);; slot = (slot + 1) & mask_) {
        uint32_t k = slots_[slot];
        if (k == kNoBucket || keys_[k] == key)
          return k;
      }
    }
    uint32_t Slot(uint32_t key) const {
      return (key * 2654435769u) >> shift_ & mask_;
    }

    std::vector<uint32_t> slots_;  // bucket number or kNoBucket
    uint32_t mask_ = 0;
    uint32_t shift_ = 0;
    std::vector<uint32_t> keys_;     // sorted
    std::vector<uint32_t> offsets_;  // keys_.size() + 1 entries into entries_
    std::vector<Entry> entries_;
  };

  Buckets by_token_;
  Buckets by_source_domain_;
  std::vector<Entry> fallback_;
};

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_TOKEN_INDEX_H_
