/*
 * Keeps the compiled network filters in flat arrays and decides whether a given filter matches a
 * request. A store is either built from parsed filters or read back from bytes, and both ways end
 * by preparing one slot for each regular expression. Matching then runs a filter's checks in
 * rising order of cost. Only the slots change after that, when a regular expression is first
 * needed, so const calls may run on several threads.
 */
#include "adblock_engine/filter_store.h"

#include <re2/re2.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <type_traits>

#include "adblock_engine/domain.h"
#include "adblock_engine/text_util.h"

namespace adblock_core {
namespace {

// Records are written and read as raw memory, so padding would put indeterminate bytes into the
// output, and a changed size would change the serialised form.
static_assert(sizeof(FilterRecord) == 32 &&
                  std::has_unique_object_representations_v<FilterRecord> &&
                  sizeof(FilterDetails) == 40 &&
                  std::has_unique_object_representations_v<FilterDetails>,
              "records have no padding");

constexpr size_t npos = std::string_view::npos;
// Nine method bits, 0x1FF; Read() refuses a record with a higher one set.
constexpr uint16_t kAllMethods = (1u << 9) - 1;

}  // namespace

// The once_flag and the atomic can't be moved, so the slots live in a heap array and moving a
// store moves only the pointer to it.
struct FilterStore::LazyRegex {
  std::vector<std::string> literals;  // RegexRequiredLiterals()
  std::once_flag once;
  std::unique_ptr<re2::RE2> re;
  // Set once RE2 has refused the expression, which then never matches.
  std::atomic<bool> refused{false};
};

// These are defined here because destroying the slot array needs the complete LazyRegex, which the
// header only declares.
FilterStore::FilterStore() = default;
FilterStore::FilterStore(FilterStore&&) = default;
FilterStore& FilterStore::operator=(FilterStore&&) = default;
FilterStore::~FilterStore() = default;

FilterStore::FilterStore(const std::vector<NetworkFilter>& filters,
                         std::vector<uint64_t> blocked_hosts)
    : blocked_hosts_(std::move(blocked_hosts)) {
  // BlocksHost() searches by bisection and Read() demands strictly ascending hashes, so {7, 3, 7}
  // has to become {3, 7}.
  std::sort(blocked_hosts_.begin(), blocked_hosts_.end());
  blocked_hosts_.erase(
      std::unique(blocked_hosts_.begin(), blocked_hosts_.end()),
      blocked_hosts_.end());
  records_.reserve(filters.size());
  // The deduper keys on views into `filters`, which outlives this constructor.
  TextDeduper texts(strings_);
  SiteListDeduper sites(hashes_);
  for (const NetworkFilter& f : filters) {
    FilterRecord r;
    r.flags = f.flags;
    r.types = f.types;
    r.methods = f.methods;
    r.excluded_methods = f.excluded_methods;
    r.permission = f.permission;
    r.token_state = f.index_token.state;
    r.token = f.index_token.token;
    r.pattern = texts.Add(f.pattern);
    // A filter with none of these keeps kNoDetails, and Details() then answers with empty values.
    if (!f.redirect.empty() || !f.text.empty() || f.redirect_priority ||
        !f.domains.empty()) {
      FilterDetails d;
      d.redirect = texts.Add(f.redirect);
      d.text = texts.Add(f.text);
      d.redirect_priority = f.redirect_priority;
      // The order fixes what each of the four domain_counts means, and SitesMatch() walks the
      // lists in the same order.
      const std::vector<std::string>* const lists[4] = {
          &f.domains.include, &f.domains.exclude, &f.domains.include_entities,
          &f.domains.exclude_entities};
      d.domains = sites.Add(lists, d.domain_counts);
      r.details = static_cast<uint32_t>(details_.size());
      details_.push_back(d);
    }
    records_.push_back(r);
  }
  // Must follow the loop, since it reads the patterns back through the finished records and text
  // pool.
  PrepareRegexes();
}

void FilterStore::PrepareRegexes() {
  // Ids are collected in ascending order, which the binary search in RegexSlot() depends on.
  regex_ids_.clear();
  for (uint32_t id = 0; id < records_.size(); ++id) {
    if (records_[id].Has(kFlagRegex))
      regex_ids_.push_back(id);
  }
  regexes_ = std::make_unique<LazyRegex[]>(regex_ids_.size());
  for (size_t i = 0; i < regex_ids_.size(); ++i) {
    const FilterRecord& f = records_[regex_ids_[i]];
    regexes_[i].literals =
        RegexRequiredLiterals(Text(f.pattern), f.Has(kFlagMatchCase));
  }
}

// `id` must belong to a regular expression filter, otherwise the search lands on another filter's
// slot or past the last one. With regex_ids_ {2, 5, 9}, id 5 gives slot 1.
FilterStore::LazyRegex& FilterStore::RegexSlot(uint32_t id) const {
  return regexes_[std::lower_bound(regex_ids_.begin(), regex_ids_.end(), id) -
                  regex_ids_.begin()];
}

bool FilterStore::PassesRegexPrefilter(uint32_t id,
                                       const Request& request) const {
  const LazyRegex& slot = RegexSlot(id);
  // Relaxed order is enough: a thread that misses the flag goes on to MatchesRegex(), where
  // call_once synchronises and the null `re` gives the same answer.
  if (slot.refused.load(std::memory_order_relaxed))
    return false;
  std::string_view url = request.url;
  if (!records_[id].Has(kFlagMatchCase)) {
    // Case folding beyond ASCII (the Kelvin sign is a "k") is left to RE2.
    if (!request.url_is_ascii)
      return true;
    url = request.url_lower;
  }
  // All literals must occur, in any order. An expression without literals passes and is left to
  // RE2.
  for (const std::string& literal : slot.literals) {
    if (url.find(literal) == npos)
      return false;
  }
  return true;
}

PairSignature FilterStore::RequiredPairs(uint32_t id,
                                         bool& ascii_urls_only) const {
  const FilterRecord& f = records_[id];
  PairSignature pairs;
  ascii_urls_only = false;
  if (f.Has(kFlagRegex)) {
    // A filter that matches everything or only a hostname skips both branches and returns an empty
    // signature, which demands nothing of the URL.
    for (const std::string& literal : RegexSlot(id).literals)
      pairs.Add(literal);
    ascii_urls_only = !f.Has(kFlagMatchCase);
  } else if (!f.Has(kFlagMatchAll | kFlagHostnameOnly)) {
    // Every run between wildcards and separators appears in the URL as it is.
    const std::string_view pattern = Text(f.pattern);
    size_t start = 0;
    // `i` runs one past the last character so that the final run is added too: "ad*b^cd" yields
    // "ad", "b" and "cd".
    for (size_t i = 0; i <= pattern.size(); ++i) {
      if (i == pattern.size() || pattern[i] == '*' || pattern[i] == '^') {
        pairs.Add(pattern.substr(start, i - start));
        start = i + 1;
      }
    }
  }
  return pairs;
}

bool FilterStore::MatchesRegex(uint32_t id, const Request& request) const {
  LazyRegex& slot = RegexSlot(id);
  const FilterRecord& f = records_[id];
  // Threads arriving together wait for a single compilation, and its outcome is final: either `re`
  // is set or `refused` is.
  std::call_once(slot.once, [&] {
    re2::RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(f.Has(kFlagMatchCase));
    auto re = std::make_unique<re2::RE2>(Text(f.pattern), options);
    if (re->ok())
      slot.re = std::move(re);
    else
      slot.refused.store(true, std::memory_order_relaxed);
  });
  // The search is unanchored and uses the URL in its original case, since the RE2 option already
  // handles case.
  return slot.re && re2::RE2::PartialMatch(request.url, *slot.re);
}

bool FilterStore::MatchesDomains(const FilterDetails& d,
                                 const Request& request) const {
  return SitesMatch(hashes_.data() + d.domains, d.domain_counts,
                    *request.source_domains,
                    [&]() -> const std::vector<uint64_t>& {
                      return request.SourceEntities();
                    });
}

bool FilterStore::MatchesPattern(const FilterRecord& f,
                                 const Request& request) const {
  if (f.Has(kFlagMatchAll))
    return true;
  const std::string_view pattern = Text(f.pattern);
  // Only the host is compared here, so the pattern also covers subdomains.
  if (f.Has(kFlagHostnameOnly))
    return IsSameOrSubdomain(request.host, pattern);
  std::string_view url =
      f.Has(kFlagMatchCase) ? request.url : request.url_lower;
  if (f.Has(kFlagPlain))
    return url.find(pattern) != npos;
  const bool right = f.Has(kFlagRightAnchor);
  if (f.Has(kFlagHostAnchor)) {
    if (request.host_start == npos)
      return false;
    const size_t end = request.host_start + request.host.size();
    // A host anchor may start at the host or after a dot in it. For "a.b.com" at offset 8 that
    // means 8, 10 and 12. `end` limits the starting points only; the glob may run on into the
    // path. Testing host_start first keeps url[p - 1] from being read at offset 0.
    for (size_t p = request.host_start; p < end; ++p) {
      if ((p == request.host_start || url[p - 1] == '.') &&
          Glob(pattern, url, p, true, right))
        return true;
    }
    return false;
  }
  return Glob(pattern, url, 0, f.Has(kFlagLeftAnchor), right);
}

bool FilterStore::BlocksHost(std::string_view host) const {
  if (blocked_hosts_.empty())
    return false;
  // Drops one leading label per turn: "a.b.com" is looked up as "a.b.com", "b.com" and "com".
  while (!host.empty()) {
    if (std::binary_search(blocked_hosts_.begin(), blocked_hosts_.end(),
                           DomainHash(host)))
      return true;
    size_t dot = host.find('.');
    if (dot == npos)
      break;
    host.remove_prefix(dot + 1);
  }
  return false;
}

bool FilterStore::Matches(uint32_t id, const Request& request) const {
  // Cheapest checks first. The sites a filter names rule out most requests
  // more cheaply than its pattern does, and the party (two registrable domain
  // lookups, once per request) is asked last, but before a regular expression.
  const FilterRecord& f = records_[id];
  if (!(f.types & request.type))
    return false;
  // Zero `methods` means no restriction, while an excluded method rules the filter out even if
  // `methods` also lists it.
  if (f.methods && !(f.methods & request.method))
    return false;
  if (f.excluded_methods & request.method)
    return false;
  if (f.details != FilterRecord::kNoDetails) {
    const FilterDetails& d = details_[f.details];
    if (d.HasDomains() && !MatchesDomains(d, request))
      return false;
  }
  const bool regex = f.Has(kFlagRegex);
  // A regular expression gets only its literal check here; the real match waits until the party
  // checks have passed.
  if (regex ? !PassesRegexPrefilter(id, request) : !MatchesPattern(f, request))
    return false;
  if (f.Has(kFlagThirdParty) && !request.IsThirdParty())
    return false;
  if (f.Has(kFlagFirstParty) && request.IsThirdParty())
    return false;
  return !regex || MatchesRegex(id, request);
}

void FilterStore::AppendTo(std::string& out) const {
  // Read() expects the arrays in exactly this order. Regular expression slots aren't written, as
  // they can be rebuilt from the records.
  WriteArray(out, records_);
  WriteArray(out, details_);
  WriteText(out, strings_);
  WriteArray(out, hashes_);
  WriteArray(out, blocked_hosts_);
}

bool FilterStore::Read(std::string_view& data, FilterStore& out) {
  // Works on a copy of the view and a local store, so that a failure at any point leaves `data`
  // and `out` as they were.
  std::string_view in = data;
  FilterStore store;
  if (!ReadArray(in, store.records_) || !ReadArray(in, store.details_) ||
      !ReadUtf8Text(in, store.strings_) || !ReadArray(in, store.hashes_) ||
      !ReadArray(in, store.blocked_hosts_)) {
    return false;
  }
  for (size_t i = 1; i < store.blocked_hosts_.size(); ++i) {
    if (!(store.blocked_hosts_[i - 1] < store.blocked_hosts_[i]))
      return false;
  }
  for (const FilterDetails& d : store.details_) {
    if (!IsValidSpan(store.strings_, d.redirect) ||
        !IsValidSpan(store.strings_, d.text) ||
        !AreValidSiteLists(store.hashes_, d.domains, d.domain_counts)) {
      return false;
    }
  }
  // The order of the tests matters: Details(f) indexes the details, so the bound on f.details has
  // to come before it. A redirect flag on a record without details fails as well, because the
  // empty details have a redirect of size 0.
  for (const FilterRecord& f : store.records_) {
    // Badfilters are applied at compile time and never stored.
    if ((f.flags & ~kAllFlags) || f.Has(kFlagBadFilter) || !f.types ||
        (f.types & ~kAllTypes) || (f.methods & ~kAllMethods) ||
        (f.excluded_methods & ~kAllMethods) || f.reserved != 0 ||
        (f.token_state != IndexToken::kFallback &&
         f.token_state != IndexToken::kToken) ||
        !IsValidSpan(store.strings_, f.pattern) ||
        (f.details != FilterRecord::kNoDetails &&
         f.details >= store.details_.size()) ||
        (f.Has(kFlagRedirect | kFlagRedirectRule) &&
         store.Details(f).redirect.size == 0)) {
      return false;
    }
  }
  // Runs only after validation, because it reads each pattern through its span.
  store.PrepareRegexes();
  out = std::move(store);
  data = in;
  return true;
}

}  // namespace adblock_core
