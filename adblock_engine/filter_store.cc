#include "adblock_engine/filter_store.h"

#include <re2/re2.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "adblock_engine/domain.h"
#include "adblock_engine/text_util.h"

namespace adblock_core {
namespace {

static_assert(std::endian::native == std::endian::little,
              "records are stored as they are in memory");
static_assert(sizeof(FilterRecord) == 68 &&
                  std::has_unique_object_representations_v<FilterRecord>,
              "records have no padding");

constexpr size_t npos = std::string_view::npos;
constexpr uint16_t kAllMethods = (1u << 9) - 1;

TextSpan AddText(std::string& pool, std::string_view text) {
  TextSpan span{static_cast<uint32_t>(pool.size()),
                static_cast<uint32_t>(text.size())};
  pool.append(text);
  return span;
}

uint32_t AddHashes(std::vector<uint64_t>& pool,
                   const std::vector<std::string>& domains) {
  const size_t start = pool.size();
  for (const std::string& domain : domains)
    pool.push_back(DomainHash(domain));
  std::sort(pool.begin() + start, pool.end());
  pool.erase(std::unique(pool.begin() + start, pool.end()), pool.end());
  return static_cast<uint32_t>(pool.size() - start);
}

// Lists are short but for a few filters naming hundreds of sites.
bool Contains(const uint64_t* sorted, uint32_t n, uint64_t h) {
  if (n <= 8) {
    for (uint32_t i = 0; i < n; ++i) {
      if (sorted[i] == h)
        return true;
    }
    return false;
  }
  return std::binary_search(sorted, sorted + n, h);
}

// The decision of the first of `hosts` (most specific first) that an
// exclusion or inclusion names: 1 included, 0 excluded, -1 none.
int Decide(const std::vector<uint64_t>& hosts,
           const uint64_t* include,
           uint32_t include_count,
           const uint64_t* exclude,
           uint32_t exclude_count) {
  for (uint64_t h : hosts) {
    if (Contains(exclude, exclude_count, h))
      return 0;
    if (Contains(include, include_count, h))
      return 1;
  }
  return -1;
}

uint32_t ReadU32(std::string_view& data, bool& ok) {
  if (!ok || data.size() < 4) {
    ok = false;
    return 0;
  }
  uint32_t v;
  std::memcpy(&v, data.data(), 4);
  data.remove_prefix(4);
  return v;
}

void WriteU32(std::string& out, uint32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  out.append(bytes, 4);
}

// Reads `u32 n` and n plain elements into `out`, bounded by what is left.
template <typename T>
bool ReadArray(std::string_view& data, std::vector<T>& out) {
  bool ok = true;
  const uint32_t n = ReadU32(data, ok);
  if (!ok || n > data.size() / sizeof(T))
    return false;
  out.resize(n);
  if (n)
    std::memcpy(out.data(), data.data(), n * sizeof(T));
  data.remove_prefix(n * sizeof(T));
  return true;
}

bool ReadText(std::string_view& data, std::string& out) {
  bool ok = true;
  const uint32_t n = ReadU32(data, ok);
  if (!ok || n > data.size())
    return false;
  out.assign(data.data(), n);
  data.remove_prefix(n);
  return true;
}

template <typename T>
void WriteArray(std::string& out, const T* items, size_t n) {
  WriteU32(out, static_cast<uint32_t>(n));
  out.append(reinterpret_cast<const char*>(items), n * sizeof(T));
}

bool SpanFits(TextSpan span, size_t pool_size) {
  return uint64_t{span.offset} + span.size <= pool_size;
}

}  // namespace

struct FilterStore::LazyRegex {
  std::string literal;  // RegexRequiredLiteral()
  std::once_flag once;
  std::unique_ptr<re2::RE2> re;
};

FilterStore::FilterStore() = default;
FilterStore::FilterStore(FilterStore&&) = default;
FilterStore& FilterStore::operator=(FilterStore&&) = default;
FilterStore::~FilterStore() = default;

FilterStore::FilterStore(const std::vector<NetworkFilter>& filters) {
  records_.reserve(filters.size());
  for (const NetworkFilter& f : filters) {
    FilterRecord r;
    r.flags = f.flags;
    r.types = f.types;
    r.methods = f.methods;
    r.excluded_methods = f.excluded_methods;
    r.permission = f.permission;
    r.token_state = f.index_token.state;
    r.redirect_priority = f.redirect_priority;
    r.token = f.index_token.token;
    r.pattern = AddText(strings_, f.pattern);
    r.redirect = AddText(strings_, f.redirect);
    r.text = AddText(strings_, f.text);
    r.domains = static_cast<uint32_t>(hashes_.size());
    r.domain_counts[0] = AddHashes(hashes_, f.domains.include);
    r.domain_counts[1] = AddHashes(hashes_, f.domains.exclude);
    r.domain_counts[2] = AddHashes(hashes_, f.domains.include_entities);
    r.domain_counts[3] = AddHashes(hashes_, f.domains.exclude_entities);
    records_.push_back(r);
  }
  PrepareRegexes();
}

void FilterStore::PrepareRegexes() {
  regex_ids_.clear();
  for (uint32_t id = 0; id < records_.size(); ++id) {
    if (records_[id].Has(kFlagRegex))
      regex_ids_.push_back(id);
  }
  regexes_ = std::make_unique<LazyRegex[]>(regex_ids_.size());
  for (size_t i = 0; i < regex_ids_.size(); ++i) {
    const FilterRecord& f = records_[regex_ids_[i]];
    regexes_[i].literal =
        RegexRequiredLiteral(Text(f.pattern), f.Has(kFlagMatchCase));
  }
}

FilterStore::LazyRegex& FilterStore::RegexSlot(uint32_t id) const {
  return regexes_[std::lower_bound(regex_ids_.begin(), regex_ids_.end(), id) -
                  regex_ids_.begin()];
}

bool FilterStore::PassesRegexPrefilter(uint32_t id,
                                       const Request& request) const {
  const std::string& literal = RegexSlot(id).literal;
  if (literal.empty())
    return true;
  if (records_[id].Has(kFlagMatchCase))
    return request.url.find(literal) != npos;
  // Case folding beyond ASCII (the Kelvin sign is a "k") is left to RE2.
  return !request.url_is_ascii || request.url_lower.find(literal) != npos;
}

bool FilterStore::MatchesRegex(uint32_t id, const Request& request) const {
  LazyRegex& slot = RegexSlot(id);
  const FilterRecord& f = records_[id];
  std::call_once(slot.once, [&] {
    re2::RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(f.Has(kFlagMatchCase));
    auto re = std::make_unique<re2::RE2>(Text(f.pattern), options);
    if (re->ok())
      slot.re = std::move(re);
  });
  return slot.re && re2::RE2::PartialMatch(request.url, *slot.re);
}

bool FilterStore::MatchesDomains(const FilterRecord& f,
                                 const Request& request) const {
  const uint64_t* include = hashes_.data() + f.domains;
  const uint64_t* exclude = include + f.domain_counts[0];
  const uint64_t* include_entities = exclude + f.domain_counts[1];
  const uint64_t* exclude_entities = include_entities + f.domain_counts[2];
  int decision = Decide(*request.source_domains, include, f.domain_counts[0],
                        exclude, f.domain_counts[1]);
  if (decision < 0 && (f.domain_counts[2] | f.domain_counts[3])) {
    decision = Decide(request.SourceEntities(), include_entities,
                      f.domain_counts[2], exclude_entities, f.domain_counts[3]);
  }
  if (decision >= 0)
    return decision == 1;
  return f.domain_counts[0] == 0 && f.domain_counts[2] == 0;
}

bool FilterStore::MatchesPattern(const FilterRecord& f,
                                 const Request& request) const {
  if (f.Has(kFlagMatchAll))
    return true;
  const std::string_view pattern = Text(f.pattern);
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
    for (size_t p = request.host_start; p < end; ++p) {
      if ((p == request.host_start || url[p - 1] == '.') &&
          Glob(pattern, url, p, true, right))
        return true;
    }
    return false;
  }
  return Glob(pattern, url, 0, f.Has(kFlagLeftAnchor), right);
}

bool FilterStore::Matches(uint32_t id, const Request& request) const {
  // Cheapest checks first. The sites a filter names rule out most requests
  // more cheaply than its pattern does, and the party (two registrable domain
  // lookups, once per request) is asked last, but before a regular expression.
  const FilterRecord& f = records_[id];
  if (!(f.types & request.type))
    return false;
  if (f.methods && !(f.methods & request.method))
    return false;
  if (f.excluded_methods & request.method)
    return false;
  if (f.HasDomains() && !MatchesDomains(f, request))
    return false;
  const bool regex = f.Has(kFlagRegex);
  if (regex ? !PassesRegexPrefilter(id, request) : !MatchesPattern(f, request))
    return false;
  if (f.Has(kFlagThirdParty) && !request.IsThirdParty())
    return false;
  if (f.Has(kFlagFirstParty) && request.IsThirdParty())
    return false;
  return !regex || MatchesRegex(id, request);
}

void FilterStore::AppendTo(std::string& out) const {
  WriteArray(out, records_.data(), records_.size());
  WriteArray(out, strings_.data(), strings_.size());
  WriteArray(out, hashes_.data(), hashes_.size());
}

bool FilterStore::Read(std::string_view& data, FilterStore& out) {
  std::string_view in = data;
  FilterStore store;
  if (!ReadArray(in, store.records_) || !ReadText(in, store.strings_) ||
      !ReadArray(in, store.hashes_)) {
    return false;
  }
  const size_t pool = store.strings_.size();
  const size_t hash_count = store.hashes_.size();
  for (const FilterRecord& f : store.records_) {
    // Badfilters are applied at compile time and never stored.
    if ((f.flags & ~kAllFlags) || f.Has(kFlagBadFilter) || !f.types ||
        (f.types & ~kAllTypes) || (f.methods & ~kAllMethods) ||
        (f.excluded_methods & ~kAllMethods) || f.reserved != 0 ||
        (f.token_state != IndexToken::kFallback &&
         f.token_state != IndexToken::kToken)) {
      return false;
    }
    for (TextSpan span : {f.pattern, f.redirect, f.text}) {
      if (!SpanFits(span, pool) || !IsValidUtf8(store.Text(span)))
        return false;
    }
    if (f.Has(kFlagRedirect | kFlagRedirectRule) && f.redirect.size == 0)
      return false;
    // The matcher relies on sorted lists inside the pool.
    uint64_t at = f.domains;
    for (uint32_t count : f.domain_counts) {
      if (at + count > hash_count)
        return false;
      for (uint64_t i = at + 1; i < at + count; ++i) {
        if (!(store.hashes_[i - 1] < store.hashes_[i]))
          return false;
      }
      at += count;
    }
  }
  store.PrepareRegexes();
  out = std::move(store);
  data = in;
  return true;
}

}  // namespace adblock_core
