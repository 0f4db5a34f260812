#include "adblock_engine/token_index.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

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
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    for (uint32_t token : tokens)
      ++counts[token];
  }
  for (size_t i = 0; i < filters.size(); ++i) {
    IndexToken& chosen = filters[i].index_token;
    if (chosen.state != IndexToken::kUnchosen)
      continue;
    chosen.state = IndexToken::kFallback;
    uint32_t best_count = UINT32_MAX;
    for (uint32_t token : candidates[i]) {
      uint32_t count = counts[token];
      if (count < best_count) {
        chosen = {IndexToken::kToken, token};
        best_count = count;
      }
    }
  }
}

void TokenIndex::Build(const FilterStore& filters,
                       const std::vector<uint32_t>& members) {
  std::vector<std::pair<uint32_t, Entry>> by_token;
  std::vector<std::pair<uint32_t, Entry>> by_source_domain;
  by_token.reserve(members.size());
  fallback_.clear();
  for (uint32_t id : members) {
    const FilterRecord& filter = filters.record(id);
    const Entry entry{id, filter.types};
    if (filter.token_state == IndexToken::kToken) {
      by_token.emplace_back(filter.token, entry);
    } else if (filter.domain_counts[0] && !filter.domain_counts[2]) {
      // Such a filter can only match a request whose initiator is one of the
      // included domains or under one.
      for (uint64_t domain : filters.Included(filter))
        by_source_domain.emplace_back(static_cast<uint32_t>(domain), entry);
    } else {
      fallback_.push_back(entry);
    }
  }
  by_token_.Build(std::move(by_token));
  by_source_domain_.Build(std::move(by_source_domain));
}

void TokenIndex::Buckets::Build(
    std::vector<std::pair<uint32_t, Entry>> entries) {
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  keys_.clear();
  offsets_.clear();
  entries_.clear();
  entries_.reserve(entries.size());
  for (const auto& [key, entry] : entries) {
    if (keys_.empty() || keys_.back() != key) {
      keys_.push_back(key);
      offsets_.push_back(static_cast<uint32_t>(entries_.size()));
    } else if (entries_.back().id == entry.id) {
      continue;  // the same domain listed twice
    }
    entries_.push_back(entry);
  }
  offsets_.push_back(static_cast<uint32_t>(entries_.size()));

  uint32_t bits = 1;
  while ((1u << bits) < keys_.size() * 2)
    ++bits;
  mask_ = (1u << bits) - 1;
  shift_ = 32 - bits;
  slots_.assign(size_t{1} << bits, kNoBucket);
  for (uint32_t k = 0; k < keys_.size(); ++k) {
    uint32_t slot = Slot(keys_[k]);
    while (slots_[slot] != kNoBucket)
      slot = (slot + 1) & mask_;
    slots_[slot] = k;
  }
}

}  // namespace adblock_core
