// The compiled network filters in flat form: fixed-size records (with their
// rarer details apart) over one pool of texts and one pool of site hashes.
// The same arrays are the serialised form, so a restore validates them and
// copies four blocks instead of allocating per filter. Immutable once built,
// apart from regular expressions compiled on first use (thread-safe).

#ifndef ADBLOCK_ENGINE_FILTER_STORE_H_
#define ADBLOCK_ENGINE_FILTER_STORE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adblock_engine/flat_data.h"
#include "adblock_engine/network_filter.h"
#include "adblock_engine/request.h"

namespace re2 {
class RE2;
}

namespace adblock_core {

// Plain data, no padding, stored as it is in memory (little endian). What
// few filters have lives in a FilterDetails, so that the records the matcher
// walks stay small.
struct FilterRecord {
  static constexpr uint32_t kNoDetails = UINT32_MAX;

  uint32_t flags = 0;
  uint32_t types = 0;
  uint16_t methods = 0;
  uint16_t excluded_methods = 0;
  uint8_t permission = 0;
  uint8_t token_state = 0;  // IndexToken::State
  uint16_t reserved = 0;
  uint32_t token = 0;
  TextSpan pattern;
  uint32_t details = kNoDetails;  // into the details

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};

// A filter's redirect, kept text and named sites.
struct FilterDetails {
  TextSpan redirect;
  TextSpan text;
  int32_t redirect_priority = 0;
  // Into the hash pool: `domain_counts` sorted hashes each of included,
  // excluded, included entity and excluded entity sites, in that order.
  uint32_t domains = 0;
  uint32_t domain_counts[4] = {0, 0, 0, 0};

  bool HasDomains() const {
    return (domain_counts[0] | domain_counts[1] | domain_counts[2] |
            domain_counts[3]) != 0;
  }
};

class FilterStore {
 public:
  FilterStore();
  // `filters` must have their index tokens chosen; `blocked_hosts` are the
  // DomainHash of the hosts that plain "||host^" filters block.
  FilterStore(const std::vector<NetworkFilter>& filters,
              std::vector<uint64_t> blocked_hosts = {});
  FilterStore(FilterStore&&);
  FilterStore& operator=(FilterStore&&);
  ~FilterStore();

  size_t size() const { return records_.size(); }
  const FilterRecord& record(uint32_t id) const { return records_[id]; }
  // The filter's details; all empty for a filter without any.
  const FilterDetails& Details(const FilterRecord& f) const {
    static constexpr FilterDetails kNone;
    return f.details == FilterRecord::kNoDetails ? kNone : details_[f.details];
  }
  std::string_view Text(TextSpan span) const {
    return SpanText(strings_, span);
  }
  std::string_view Redirect(const FilterRecord& f) const {
    return Text(Details(f).redirect);
  }
  std::string_view FilterText(const FilterRecord& f) const {
    return Text(Details(f).text);
  }
  // The included sites' hashes of a filter.
  std::span<const uint64_t> Included(const FilterDetails& d) const {
    return {hashes_.data() + d.domains, d.domain_counts[0]};
  }

  bool Matches(uint32_t id, const Request& request) const;
  // Whether a plain host filter blocks `host` (lower case) or a parent of it.
  bool BlocksHost(std::string_view host) const;

  // The character pairs every URL that filter `id` matches contains. With
  // `ascii_urls_only`, it holds only for ASCII URLs (a case-insensitive
  // regular expression also matches other case forms of its letters).
  PairSignature RequiredPairs(uint32_t id, bool& ascii_urls_only) const;

  // Appends the store's serialised form.
  void AppendTo(std::string& out) const;
  // Reads a store from the front of `data`, advancing it; false (and `out`
  // untouched) unless every record, span and hash list is well-formed.
  static bool Read(std::string_view& data, FilterStore& out);

 private:
  struct LazyRegex;

  bool MatchesPattern(const FilterRecord& f, const Request& request) const;
  bool MatchesDomains(const FilterDetails& d, const Request& request) const;
  // Whether the request may match the regular expression filter `id`, then
  // whether it does.
  bool PassesRegexPrefilter(uint32_t id, const Request& request) const;
  bool MatchesRegex(uint32_t id, const Request& request) const;
  LazyRegex& RegexSlot(uint32_t id) const;
  // Gives every regular expression filter its lazily compiled slot.
  void PrepareRegexes();

  std::vector<FilterRecord> records_;
  std::vector<FilterDetails> details_;
  std::string strings_;
  std::vector<uint64_t> hashes_;
  std::vector<uint64_t> blocked_hosts_;  // sorted, unique
  // Sorted ids of the regular expression filters, and their slots.
  std::vector<uint32_t> regex_ids_;
  std::unique_ptr<LazyRegex[]> regexes_;
};

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_FILTER_STORE_H_
