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
  // until it returns true; returns whether it did. The type and the character
  // pairs the URL must have are checked here, on a copy beside the positions,
  // so that most filters that cannot match cost no visit to their (cold)
  // records.
  template <typename Fn>
  bool Visit(const Request& request, Fn visit) const {
    for (const Entry& entry : fallback_) {
      if (entry.MayMatch(request) && visit(entry.id))
        return true;
    }
    return by_source_domain_.Visit(*request.source_domains, request, visit) ||
           by_token_.Visit(*request.tokens, request, visit);
  }

  size_t fallback_size() const { return fallback_.size(); }

 private:
  struct Entry {
    // With kAsciiUrlsOnly, `pairs` holds only for ASCII URLs.
    static constexpr uint32_t kAsciiUrlsOnly = 1u << 31;

    uint32_t id;          // position in the filters
    uint32_t types;       // the filter's request types, and kAsciiUrlsOnly
    PairSignature pairs;  // FilterStore::RequiredPairs

    bool MayMatch(const Request& request) const {
      return (types & request.type) &&
             (request.url_pairs.Covers(pairs) ||
              ((types & kAsciiUrlsOnly) && !request.url_is_ascii));
    }
  };

  static Entry MakeEntry(const FilterStore& filters, uint32_t id);

  // Filter entries grouped by a 32-bit key, with open addressing over the
  // keys; each slot holds its bucket's bounds, so that a lookup costs about
  // one cache miss, and a key without a bucket no more.
  class Buckets {
   public:
    // (key, position in `made`) pairs; a filter may sit under several keys.
    void Build(const std::vector<Entry>& made,
               std::vector<std::pair<uint32_t, uint32_t>> keyed);

    // Site hashes are filed under their low 32 bits.
    template <typename Key, typename Fn>
    bool Visit(const std::vector<Key>& keys,
               const Request& request,
               Fn& visit) const {
      if (slots_.empty())
        return false;
      // The slots are far apart: ask for them all before reading any.
      for (Key key : keys)
        __builtin_prefetch(&slots_[Hash(static_cast<uint32_t>(key))]);
      for (Key key : keys) {
        const Slot* slot = Find(static_cast<uint32_t>(key));
        if (!slot)
          continue;
        for (uint32_t i = slot->begin; i < slot->begin + slot->count; ++i) {
          if (entries_[i].MayMatch(request) && visit(entries_[i].id))
            return true;
        }
      }
      return false;
    }

   private:
    struct Slot {
      uint32_t key;
      uint32_t begin;  // into entries_
      uint32_t count;  // 0: an empty slot
    };

    const Slot* Find(uint32_t key) const {
      for (uint32_t i = Hash(key);; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (!slot.count)
          return nullptr;
        if (slot.key == key)
          return &slot;
      }
    }
    uint32_t Hash(uint32_t key) const {
      return (key * 2654435769u) >> shift_ & mask_;
    }

    std::vector<Slot> slots_;
    uint32_t mask_ = 0;
    uint32_t shift_ = 0;
    std::vector<Entry> entries_;
  };

  Buckets by_token_;
  Buckets by_source_domain_;
  std::vector<Entry> fallback_;
};

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_TOKEN_INDEX_H_
