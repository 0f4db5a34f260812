// The cosmetic filter cache: the cosmetic filters in flat form (fixed-size
// records over one pool of texts and one of site hashes, which are also the
// serialised form), indexed at construction by the hosts they name and, for
// generic hiding filters, by their leading class or id; answers a page's
// cosmetic questions. Immutable once built.

#ifndef ADBLOCK_ENGINE_COSMETIC_CACHE_H_
#define ADBLOCK_ENGINE_COSMETIC_CACHE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adblock_engine/cosmetic_filter.h"
#include "adblock_engine/flat_data.h"

namespace adblock_core {

// Plain data, no padding, stored as it is in memory (little endian).
struct CosmeticRecord {
  uint8_t kind = 0;  // CosmeticKind
  uint8_t exception = 0;
  uint8_t permission = 0;
  uint8_t reserved = 0;
  TextSpan body;
  TextSpan text;
  // Into the hash pool, as in FilterRecord.
  uint32_t domains = 0;
  uint32_t domain_counts[4] = {0, 0, 0, 0};

  bool IsGeneric() const { return !domain_counts[0] && !domain_counts[2]; }
  bool HasDomains() const {
    return (domain_counts[0] | domain_counts[1] | domain_counts[2] |
            domain_counts[3]) != 0;
  }
};

struct HostCosmetics {
  std::vector<std::string> hide_selectors;
  std::vector<std::string> procedural_actions;
  std::vector<std::string> exceptions;
  // Views into the cache.
  std::vector<Scriptlet> scriptlets;
};

class CosmeticFilterCache {
 public:
  CosmeticFilterCache();  // no filters
  explicit CosmeticFilterCache(const std::vector<CosmeticFilter>& filters);
  CosmeticFilterCache(CosmeticFilterCache&&);
  CosmeticFilterCache& operator=(CosmeticFilterCache&&);
  ~CosmeticFilterCache();

  // What applies to a page on `host`. `generichide` leaves out generic hiding
  // selectors and scriptlets (those that name no site, or only sites they
  // exclude); `elemhide` leaves out all hiding and procedural filters.
  HostCosmetics ForHost(std::string_view host,
                        bool generichide,
                        bool elemhide) const;

  // Generic hiding selectors led by one of `classes` or `ids`, less
  // `exceptions`; sorted, unique.
  std::vector<std::string> HiddenClassIdSelectors(
      const std::vector<std::string_view>& classes,
      const std::vector<std::string_view>& ids,
      const std::vector<std::string_view>& exceptions) const;

  size_t size() const { return records_.size(); }

  // Appends the cache's serialised form.
  void AppendTo(std::string& out) const;
  // Reads a cache from the front of `data`, advancing it; false (and `out`
  // untouched) unless every record, span, selector and hash list is
  // well-formed.
  static bool Read(std::string_view& data, CosmeticFilterCache& out);

 private:
  // (low 32 bits of a hash, position) pairs sorted by key; a hit is a
  // candidate that its filter still checks.
  using HashIndex = std::vector<std::pair<uint32_t, uint32_t>>;

  void Index();
  // Reads the indices AppendTo() wrote, each position checked against the
  // records; false on anything else.
  bool ReadIndices(std::string_view& in);
  std::string_view Body(uint32_t id) const {
    return SpanText(strings_, records_[id].body);
  }
  static void Collect(const HashIndex& index,
                      const std::vector<uint64_t>& hashes,
                      std::vector<uint32_t>& out);
  bool IsGenericException(std::string_view selector) const;

  std::vector<CosmeticRecord> records_;
  std::string strings_;
  std::vector<uint64_t> hashes_;

  HashIndex class_selectors_;  // by DomainHash of the class name
  HashIndex id_selectors_;
  // Generic hiding selectors not led by a class or id.
  std::vector<uint32_t> other_generic_;
  std::vector<uint32_t> generic_scriptlets_;
  // "~a.com##..." apply everywhere but there.
  std::vector<uint32_t> exclusion_only_;
  HashIndex by_host_;
  HashIndex by_entity_;
  // "#@#selector" everywhere: positions sorted by body.
  std::vector<uint32_t> generic_exceptions_;
};

// The class or id name ("ad" for ".ad > img") that a generic selector is led
// by; empty when the selector is not led by exactly one simple class or id
// (lists, escapes, other selectors).
std::string_view LeadingClassOrId(std::string_view selector, char& kind);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_COSMETIC_CACHE_H_
