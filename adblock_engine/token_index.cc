/*
 * Picks the token each filter is indexed under, then lays the filters out for lookup. Tokens must
 * be chosen before the index is built, as TokenIndex::Build reads the choice from the store's
 * records. It files each member under its token, under its included domains or in the fallback
 * list, and Buckets turns the keyed ones into contiguous runs found through a hash table.
 */
#include "adblock_engine/token_index.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "adblock_engine/flat_data.h"

namespace adblock_core {

void ChooseIndexTokens(std::vector<NetworkFilter>& filters) {
  if (std::all_of(filters.begin(), filters.end(), [](const NetworkFilter& f) {
        return f.index_token.state != IndexToken::kUnchosen;
      })) {
    return;
  }
  std::vector<std::vector<uint32_t>> candidates(filters.size());
  std::unordered_map<uint32_t, uint32_t> counts;
  for (size_t i = 0; i < filters.size(); ++i) {
    std::vector<uint32_t>& tokens = candidates[i];
    tokens = filters[i].CandidateTokens();
    // Sorting and removing duplicates makes a token count once per filter, and fixes the order in
    // which ties are settled below.
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    for (uint32_t token : tokens)
      ++counts[token];
  }
  for (size_t i = 0; i < filters.size(); ++i) {
    IndexToken& chosen = filters[i].index_token;
    if (chosen.state != IndexToken::kUnchosen)
      continue;
    // Stands only if the filter has no candidate token.
    chosen.state = IndexToken::kFallback;
    uint32_t best_count = UINT32_MAX;
    for (uint32_t token : candidates[i]) {
      uint32_t count = counts[token];
      // Strictly less, so the smallest token wins a tie: counts of 5, 2 and 2 pick the second.
      if (count < best_count) {
        chosen = {IndexToken::kToken, token};
        best_count = count;
      }
    }
  }
}

TokenIndex::Entry TokenIndex::MakeEntry(const FilterStore& filters,
                                        uint32_t id) {
  bool ascii_urls_only = false;
  Entry entry{id, filters.record(id).types, {}};
  entry.pairs = filters.RequiredPairs(id, ascii_urls_only);
  if (ascii_urls_only)
    entry.types |= Entry::kAsciiUrlsOnly;
  return entry;
}

void TokenIndex::Build(const FilterStore& filters,
                       const std::vector<uint32_t>& members) {
  // Entries are made in the order of the records, which a restore then reads
  // front to back, and filed by their position in `made`.
  std::vector<Entry> made;
  made.reserve(members.size());
  std::vector<std::pair<uint32_t, uint32_t>> by_token;
  std::vector<std::pair<uint32_t, uint32_t>> by_source_domain;
  by_token.reserve(members.size());
  fallback_.clear();
  for (uint32_t id : members) {
    const FilterRecord& filter = filters.record(id);
    const Entry entry = MakeEntry(filters, id);
    const uint32_t at = static_cast<uint32_t>(made.size());
    // A token takes precedence over domains, so a filter with both is filed once, under its token.
    if (filter.token_state == IndexToken::kToken) {
      by_token.emplace_back(filter.token, at);
      made.push_back(entry);
    } else if (const FilterDetails& details = filters.Details(filter);
               details.domain_counts[0] && !details.domain_counts[2]) {
      // Such a filter can only match a request whose initiator is one of the
      // included domains or under one.
      for (uint64_t domain : filters.Included(details))
        by_source_domain.emplace_back(static_cast<uint32_t>(domain), at);
      made.push_back(entry);
    } else {
      fallback_.push_back(entry);
    }
  }
  by_token_.Build(made, std::move(by_token));
  by_source_domain_.Build(made, std::move(by_source_domain));
}

void TokenIndex::Buckets::Build(
    const std::vector<Entry>& made,
    std::vector<std::pair<uint32_t, uint32_t>> keyed) {
  // Brings equal keys together, so each bucket is one run of `entries_`.
  SortByKey(keyed);
  std::vector<Slot> buckets;
  buckets.reserve(keyed.size());
  entries_.clear();
  entries_.reserve(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    const auto [key, at] = keyed[i];
    if (buckets.empty() || buckets.back().key != key) {
      buckets.push_back({key, static_cast<uint32_t>(entries_.size()), 0});
    } else if (entries_.back().id == made[at].id) {
      continue;  // the same domain listed twice
    }
    entries_.push_back(made[at]);
    ++buckets.back().count;
  }

  slots_.clear();
  // Leaves `slots_` empty, which Visit tests before it hashes.
  if (buckets.empty())
    return;
  uint32_t bits = 1;
  // Five buckets give 16 slots, so bits 4 and shift 28. At least half the slots stay empty, which
  // ends the search for an absent key. Starting at one bit keeps the shift below 32.
  while ((size_t{1} << bits) < buckets.size() * 2)
    ++bits;
  mask_ = (1u << bits) - 1;
  shift_ = 32 - bits;
  slots_.assign(size_t{1} << bits, Slot{0, 0, 0});
  for (const Slot& bucket : buckets) {
    uint32_t i = Hash(bucket.key);
    // Every bucket has at least one entry, so a count of zero marks a free slot. Find must step in
    // the same way.
    while (slots_[i].count)
      i = (i + 1) & mask_;
    slots_[i] = bucket;
  }
}

}  // namespace adblock_core
