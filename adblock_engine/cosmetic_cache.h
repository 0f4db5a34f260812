// The cosmetic filter cache: indexes hiding, procedural and scriptlet filters
// by the hosts they name and generic hiding filters by their leading class or
// id, and answers a page's cosmetic questions.

#ifndef ADBLOCK_ENGINE_COSMETIC_CACHE_H_
#define ADBLOCK_ENGINE_COSMETIC_CACHE_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "adblock_engine/cosmetic_filter.h"

namespace adblock_core {

struct HostCosmetics {
  std::vector<std::string> hide_selectors;
  std::vector<std::string> procedural_actions;
  std::vector<std::string> exceptions;
  std::vector<const CosmeticFilter*> scriptlets;
};

class CosmeticFilterCache {
 public:
  explicit CosmeticFilterCache(std::vector<CosmeticFilter> filters);
  CosmeticFilterCache(const CosmeticFilterCache&) = delete;
  CosmeticFilterCache& operator=(const CosmeticFilterCache&) = delete;

  // What applies to a page on `host`. `generichide` leaves out generic hiding
  // selectors; `elemhide` leaves out all hiding and procedural filters.
  HostCosmetics ForHost(std::string_view host,
                        bool generichide,
                        bool elemhide) const;

  // Generic hiding selectors led by one of `classes` or `ids`, less
  // `exceptions`; sorted, unique.
  std::vector<std::string> HiddenClassIdSelectors(
      const std::vector<std::string_view>& classes,
      const std::vector<std::string_view>& ids,
      const std::vector<std::string_view>& exceptions) const;

  const std::vector<CosmeticFilter>& filters() const { return filters_; }

 private:
  using Index = std::unordered_map<std::string, std::vector<uint32_t>>;

  void Collect(const Index& index,
               std::string_view host,
               std::vector<uint32_t>& out) const;

  std::vector<CosmeticFilter> filters_;
  Index class_selectors_;
  Index id_selectors_;
  std::vector<uint32_t>
      other_generic_;  // generic hiding selectors not led by a class or id
  std::vector<uint32_t> generic_scriptlets_;
  std::vector<uint32_t>
      exclusion_only_;  // "~a.com##..." apply everywhere but there
  Index by_host_;
  Index by_entity_;
  std::unordered_set<std::string>
      generic_exceptions_;  // "#@#selector" everywhere
};

// The class or id name ("ad" for ".ad > img") that a generic selector is led
// by; empty when the selector is not led by exactly one simple class or id
// (lists, escapes, other selectors).
std::string_view LeadingClassOrId(std::string_view selector, char& kind);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_COSMETIC_CACHE_H_
