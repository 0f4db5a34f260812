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

void TokenIndex::Build(const std::vector<NetworkFilter>& filters,
                       const std::vector<uint32_t>& members) {
  std::vector<std::pair<uint32_t, uint32_t>> entries;  // (token, filter)
  entries.reserve(members.size());
  fallback_.clear();
  for (uint32_t id : members) {
    const IndexToken& chosen = filters[id].index_token;
    if (chosen.state == IndexToken::kToken)
      entries.emplace_back(chosen.token, id);
    else
      fallback_.push_back(id);
  }
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  keys_.clear();
  offsets_.clear();
  ids_.clear();
  ids_.reserve(entries.size());
  for (const auto& [token, id] : entries) {
    if (keys_.empty() || keys_.back() != token) {
      keys_.push_back(token);
      offsets_.push_back(static_cast<uint32_t>(ids_.size()));
    }
    ids_.push_back(id);
  }
  offsets_.push_back(static_cast<uint32_t>(ids_.size()));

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
