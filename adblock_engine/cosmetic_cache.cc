/*
 * Turns parsed cosmetic filters into flat records over shared text and hash pools, indexes them,
 * and answers what to hide or run on a page. The filter constructor fills the pools and then calls
 * Index(); Read() instead restores pools and indices from bytes and checks both before handing
 * over the cache. ForHost() gathers candidates by truncated hash, confirms each against its full
 * site lists, then takes away exceptions. Generic selectors led by a class or id are left out of
 * that answer and come from HiddenClassIdSelectors() once the names on the page are known. Lookups
 * are binary searches, so each index must be sorted before it is queried.
 */
#include "adblock_engine/cosmetic_cache.h"

#include <algorithm>
#include <type_traits>

#include "adblock_engine/domain.h"
#include "adblock_engine/request.h"

namespace adblock_core {
namespace {

// Bytes from 0x80 up count as part of a name, so a UTF-8 class name is taken whole.
bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Whether a "," separates selectors of a list (outside brackets, parentheses
// and quotes).
bool HasTopLevelComma(std::string_view selector) {
  // ":is(.a,.b)" yields false because its comma sits at depth 1, while ".a,.b" yields true at
  // depth 0.
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < selector.size(); ++i) {
    char c = selector[i];
    if (c == '\\') {
      // Steps over the escaped character, so neither "\," nor an escaped quote or bracket changes
      // the state.
      ++i;
    } else if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[' || c == '(') {
      ++depth;
    } else if (c == ']' || c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      return true;
    }
  }
  return false;
}

// Callers also rely on the order: ForHost() runs binary searches on lists sorted here.
void SortUnique(std::vector<std::string>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Records are written out as raw memory, so padding would put indeterminate bytes into the
// serialised form. A change of size also changes the stored layout.
static_assert(sizeof(CosmeticRecord) == 40 &&
                  std::has_unique_object_representations_v<CosmeticRecord>,
              "records have no padding");

}  // namespace

// For ".ad > img" this sets `kind` to '.' and returns "ad". On failure `kind` is 0 and the view is
// empty; otherwise the view points into `selector`.
std::string_view LeadingClassOrId(std::string_view selector, char& kind) {
  kind = 0;
  if (selector.size() < 2 || (selector[0] != '.' && selector[0] != '#'))
    return {};
  size_t end = 1;
  while (end < selector.size() && IsIdentChar(selector[end]))
    ++end;
  // An escape right after the name means the name goes on, so the part read so far would be a
  // wrong key. A list such as ".a,.b" would be found under "a" only, so it gets no key either.
  if (end == 1 || (end < selector.size() && selector[end] == '\\') ||
      HasTopLevelComma(selector))
    return {};
  kind = selector[0];
  return selector.substr(1, end - 1);
}

CosmeticFilterCache::CosmeticFilterCache() = default;
CosmeticFilterCache::CosmeticFilterCache(CosmeticFilterCache&&) = default;
CosmeticFilterCache& CosmeticFilterCache::operator=(CosmeticFilterCache&&) =
    default;
CosmeticFilterCache::~CosmeticFilterCache() = default;

CosmeticFilterCache::CosmeticFilterCache(
    const std::vector<CosmeticFilter>& filters) {
  records_.reserve(filters.size());
  TextDeduper texts(strings_);
  SiteListDeduper sites(hashes_);
  for (const CosmeticFilter& f : filters) {
    CosmeticRecord r;
    r.kind = static_cast<uint8_t>(f.kind);
    r.exception = f.exception ? 1 : 0;
    r.permission = f.permission;
    r.body = texts.Add(f.body);
    r.text = texts.Add(f.text);
    // This order gives the four entries of domain_counts their meaning: included hosts, excluded
    // hosts, included entities, excluded entities. Index() depends on it when it walks the hashes.
    const std::vector<std::string>* const lists[4] = {
        &f.domains.include, &f.domains.exclude, &f.domains.include_entities,
        &f.domains.exclude_entities};
    r.domains = sites.Add(lists, r.domain_counts);
    records_.push_back(r);
  }
  Index();
}

// Files each record under the lists that lookups use. Generic hiding exceptions are gathered and
// sorted in a first pass because the second pass asks IsGenericException() about each generic
// hiding selector.
void CosmeticFilterCache::Index() {
  for (uint32_t i = 0; i < records_.size(); ++i) {
    const CosmeticRecord& f = records_[i];
    if (f.kind == static_cast<uint8_t>(CosmeticKind::kHide) && f.exception &&
        !f.HasDomains())
      generic_exceptions_.push_back(i);
  }
  std::stable_sort(generic_exceptions_.begin(), generic_exceptions_.end(),
                   [&](uint32_t a, uint32_t b) { return Body(a) < Body(b); });
  by_host_.reserve(hashes_.size());
  for (uint32_t i = 0; i < records_.size(); ++i) {
    const CosmeticRecord& f = records_[i];
    // A filter that includes a host or entity is filed once per included site. Its exclusions are
    // not indexed; SitesMatch() looks at them when the filter comes up as a candidate.
    if (!f.IsGeneric()) {
      const uint64_t* lists = hashes_.data() + f.domains;
      for (uint32_t k = 0; k < f.domain_counts[0]; ++k)
        by_host_.emplace_back(static_cast<uint32_t>(lists[k]), i);
      // Skips to the included entities. With counts {2, 1, 1, 0}, hashes 0 and 1 went to by_host_,
      // and hash 3 goes to by_entity_.
      lists += f.domain_counts[0] + f.domain_counts[1];
      for (uint32_t k = 0; k < f.domain_counts[2]; ++k)
        by_entity_.emplace_back(static_cast<uint32_t>(lists[k]), i);
      continue;
    }
    if (f.exception)
      continue;  // generic exceptions are applied above or when a page is asked
                 // about
    if (f.HasDomains()) {
      exclusion_only_.push_back(i);
      continue;
    }
    if (f.kind == static_cast<uint8_t>(CosmeticKind::kScriptlet)) {
      generic_scriptlets_.push_back(i);
    } else if (f.kind == static_cast<uint8_t>(CosmeticKind::kHide) &&
               !IsGenericException(Body(i))) {
      char kind;
      std::string_view key = LeadingClassOrId(Body(i), kind);
      // Selectors without a leading class or id go out with each page that allows generic hiding.
      // The others wait until HiddenClassIdSelectors() is given a matching name.
      if (key.empty())
        other_generic_.push_back(i);
      else
        (kind == '.' ? class_selectors_ : id_selectors_)
            .emplace_back(static_cast<uint32_t>(DomainHash(key)), i);
    }
  }
  // Collect() finds the first entry of a key by binary search and reads on from there, so equal
  // keys must lie side by side.
  for (HashIndex* index :
       {&class_selectors_, &id_selectors_, &by_host_, &by_entity_})
    SortByKey(*index);
}

// Needs generic_exceptions_ already sorted by body. The match is on the exact text, so a different
// spelling of the same selector is not excepted.
bool CosmeticFilterCache::IsGenericException(std::string_view selector) const {
  auto it = std::lower_bound(
      generic_exceptions_.begin(), generic_exceptions_.end(), selector,
      [&](uint32_t id, std::string_view s) { return Body(id) < s; });
  return it != generic_exceptions_.end() && Body(*it) == selector;
}

// Appends the position of each entry whose key equals the low 32 bits of a hash. Hashes
// 0x100000005 and 0x5 both look up key 5, so callers must confirm the hits. The same position can
// be appended more than once.
void CosmeticFilterCache::Collect(const HashIndex& index,
                                  const std::vector<uint64_t>& hashes,
                                  std::vector<uint32_t>& out) {
  for (uint64_t hash : hashes) {
    const uint32_t key = static_cast<uint32_t>(hash);
    auto it = std::lower_bound(index.begin(), index.end(), key,
                               [](const std::pair<uint32_t, uint32_t>& e,
                                  uint32_t k) { return e.first < k; });
    for (; it != index.end() && it->first == key; ++it)
      out.push_back(it->second);
  }
}

// Works in three steps: collect candidates by host and entity, sort the matching ones by kind,
// then drop what exceptions cancel. An empty host has no site-specific candidates and can still
// get generic filters.
HostCosmetics CosmeticFilterCache::ForHost(std::string_view host,
                                           bool generichide,
                                           bool elemhide) const {
  std::vector<uint64_t> hosts;
  AppendSuffixHashes(host, hosts);
  std::vector<uint64_t> entities;
  bool entities_known = false;
  // Computes the entity hashes at most once, and only when an entity index or a filter asks for
  // them. The flag is separate from the vector because an empty result is a valid answer.
  auto host_entities = [&]() -> const std::vector<uint64_t>& {
    if (!entities_known) {
      if (!host.empty())
        AppendSuffixHashes(HostWithoutSuffix(host), entities);
      entities_known = true;
    }
    return entities;
  };

  std::vector<uint32_t> candidates;
  if (!host.empty()) {
    Collect(by_host_, hosts, candidates);
    if (!by_entity_.empty())
      Collect(by_entity_, host_entities(), candidates);
  }
  if (!generichide)
    candidates.insert(candidates.end(), exclusion_only_.begin(),
                      exclusion_only_.end());
  // A filter that names both a.com and sub.a.com is found twice for sub.a.com. Sorting by position
  // drops the repeat and also puts site-specific scriptlets in filter order.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()),
                   candidates.end());

  HostCosmetics out;
  std::vector<std::string> hide, procedural, procedural_exceptions;
  std::vector<std::string_view> scriptlet_exceptions;
  std::vector<Scriptlet> scriptlets;
  bool all_scriptlets_excepted = false;
  for (uint32_t id : candidates) {
    const CosmeticRecord& f = records_[id];
    // Compares full 64-bit hashes and applies exclusions, which the 32-bit index lookup did not
    // do.
    if (!SitesMatch(hashes_.data() + f.domains, f.domain_counts, hosts,
                    host_entities))
      continue;
    const std::string_view body = Body(id);
    switch (static_cast<CosmeticKind>(f.kind)) {
      case CosmeticKind::kHide:
        (f.exception ? out.exceptions : hide).emplace_back(body);
        break;
      case CosmeticKind::kProcedural:
        (f.exception ? procedural_exceptions : procedural).emplace_back(body);
        break;
      case CosmeticKind::kScriptlet:
        // An exception with an empty body cancels all scriptlets for the page; one with a body
        // cancels only scriptlets of that same body.
        if (!f.exception)
          scriptlets.push_back({body, f.permission});
        else if (body.empty())
          all_scriptlets_excepted = true;
        else
          scriptlet_exceptions.push_back(body);
        break;
    }
  }
  if (!elemhide) {
    if (!generichide) {
      for (uint32_t id : other_generic_)
        hide.emplace_back(Body(id));
    }
    // Must come before the loop below, which searches this list by bisection.
    SortUnique(out.exceptions);
    for (std::string& selector : hide) {
      // Site-specific selectors are tested against generic exceptions too: "#@#.x" also cancels
      // "a.com##.x". Index() tested only the generic ones.
      if (!IsGenericException(selector) &&
          !std::binary_search(out.exceptions.begin(), out.exceptions.end(),
                              selector)) {
        out.hide_selectors.push_back(std::move(selector));
      }
    }
    SortUnique(out.hide_selectors);
    SortUnique(procedural_exceptions);
    for (const std::string& body : procedural) {
      if (!std::binary_search(procedural_exceptions.begin(),
                              procedural_exceptions.end(), body))
        out.procedural_actions.push_back(ProceduralJson(body));
    }
    SortUnique(out.procedural_actions);
  } else {
    // The exceptions matter only for hiding selectors, and `elemhide` has dropped those.
    out.exceptions.clear();
  }
  // Stands outside the `elemhide` branch, so scriptlets are still returned when hiding is off.
  if (!all_scriptlets_excepted) {
    std::vector<Scriptlet> all;
    if (!generichide) {
      for (uint32_t id : generic_scriptlets_)
        all.push_back({Body(id), records_[id].permission});
    }
    // Generic scriptlets come first, then site-specific ones in filter order. Unlike selectors,
    // this list is neither sorted nor stripped of repeats.
    all.insert(all.end(), scriptlets.begin(), scriptlets.end());
    for (const Scriptlet& s : all) {
      // The body holds the name and its arguments, so an exception for a bare name leaves the same
      // scriptlet with arguments in place.
      if (std::find(scriptlet_exceptions.begin(), scriptlet_exceptions.end(),
                    s.body) == scriptlet_exceptions.end()) {
        out.scriptlets.push_back(s);
      }
    }
  }
  return out;
}

// Looks each name up by hash, confirms it against the selector text and drops the caller's
// exceptions. A name passed twice does no harm, as the result is made unique at the end.
std::vector<std::string> CosmeticFilterCache::HiddenClassIdSelectors(
    const std::vector<std::string_view>& classes,
    const std::vector<std::string_view>& ids,
    const std::vector<std::string_view>& exceptions) const {
  std::vector<std::string> out;
  auto add = [&](const HashIndex& index, char kind, std::string_view name) {
    std::vector<uint32_t> found;
    Collect(index, {DomainHash(name)}, found);
    for (uint32_t id : found) {
      const std::string_view selector = Body(id);
      char leading;
      if (LeadingClassOrId(selector, leading) != name || leading != kind)
        continue;  // another name with the same hash
      if (std::find(exceptions.begin(), exceptions.end(), selector) ==
          exceptions.end())
        out.emplace_back(selector);
    }
  };
  for (std::string_view name : classes)
    add(class_selectors_, '.', name);
  for (std::string_view name : ids)
    add(id_selectors_, '#', name);
  SortUnique(out);
  return out;
}

namespace {

// A hash index as its keys, then its positions.
void WriteHashIndex(std::string& out,
                    const std::vector<std::pair<uint32_t, uint32_t>>& index) {
  // Splits the pairs into two arrays of equal length, which ReadHashIndex() zips together again.
  std::vector<uint32_t> keys, ids;
  keys.reserve(index.size());
  ids.reserve(index.size());
  for (const auto& [key, id] : index) {
    keys.push_back(key);
    ids.push_back(id);
  }
  WriteArray(out, keys);
  WriteArray(out, ids);
}

// Keys in order, and positions that `valid` accepts.
template <typename Valid>
bool ReadHashIndex(std::string_view& in,
                   std::vector<std::pair<uint32_t, uint32_t>>& index,
                   Valid valid) {
  // Keys may repeat but not fall: {3, 3, 7} passes and {3, 7, 5} fails, since Collect() could miss
  // entries in an unsorted index. On failure `index` may be partly filled, so the caller must
  // discard it.
  std::vector<uint32_t> keys, ids;
  if (!ReadArray(in, keys) || !ReadArray(in, ids) || keys.size() != ids.size())
    return false;
  index.resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    if ((i && keys[i] < keys[i - 1]) || !valid(ids[i]))
      return false;
    index[i] = {keys[i], ids[i]};
  }
  return true;
}

// Strictly ascending positions that `valid` accepts.
template <typename Valid>
bool ReadPositions(std::string_view& in,
                   std::vector<uint32_t>& positions,
                   Valid valid) {
  // Strict order also rules out a position listed twice.
  if (!ReadArray(in, positions))
    return false;
  for (size_t i = 0; i < positions.size(); ++i) {
    if ((i && positions[i] <= positions[i - 1]) || !valid(positions[i]))
      return false;
  }
  return true;
}

}  // namespace

// The order of the writes is the format: Read() takes the first three arrays and ReadIndices() the
// rest, in this same sequence.
void CosmeticFilterCache::AppendTo(std::string& out) const {
  WriteArray(out, records_);
  WriteText(out, strings_);
  WriteArray(out, hashes_);
  // The indices too, so that a restore checks them instead of building them.
  WriteArray(out, generic_exceptions_);
  WriteArray(out, other_generic_);
  WriteArray(out, generic_scriptlets_);
  WriteArray(out, exclusion_only_);
  WriteHashIndex(out, class_selectors_);
  WriteHashIndex(out, id_selectors_);
  WriteHashIndex(out, by_host_);
  WriteHashIndex(out, by_entity_);
}

// Call only after records and spans have been validated, because the checks below look up records
// and compare their bodies.
bool CosmeticFilterCache::ReadIndices(std::string_view& in) {
  const uint32_t n = static_cast<uint32_t>(records_.size());
  // Does no bounds check itself, so each use must test `id` against n first.
  auto kind_is = [&](uint32_t id, CosmeticKind kind) {
    return records_[id].kind == static_cast<uint8_t>(kind);
  };
  // What Index() files under each list, so that a restored cache answers as
  // a compiled one (keys excepted, which only make lookups find less).
  auto generic_hide = [&](uint32_t id) {
    return id < n && kind_is(id, CosmeticKind::kHide) &&
           !records_[id].exception && !records_[id].HasDomains();
  };
  auto generic_scriptlet = [&](uint32_t id) {
    return id < n && kind_is(id, CosmeticKind::kScriptlet) &&
           !records_[id].exception && !records_[id].HasDomains();
  };
  auto exclusion_only = [&](uint32_t id) {
    return id < n && records_[id].IsGeneric() && !records_[id].exception &&
           records_[id].HasDomains();
  };
  auto specific = [&](uint32_t id) {
    return id < n && !records_[id].IsGeneric();
  };
  std::vector<uint32_t> exceptions;
  if (!ReadArray(in, exceptions))
    return false;
  for (size_t i = 0; i < exceptions.size(); ++i) {
    const uint32_t id = exceptions[i];
    // The range test comes first, as the later tests read the record. Equal neighbouring bodies
    // are allowed because Index() keeps repeated exceptions.
    if (id >= n || !kind_is(id, CosmeticKind::kHide) ||
        !records_[id].exception || records_[id].HasDomains() ||
        (i && Body(id) < Body(exceptions[i - 1])))
      return false;
  }
  generic_exceptions_ = std::move(exceptions);
  return ReadPositions(in, other_generic_, generic_hide) &&
         ReadPositions(in, generic_scriptlets_, generic_scriptlet) &&
         ReadPositions(in, exclusion_only_, exclusion_only) &&
         ReadHashIndex(in, class_selectors_, generic_hide) &&
         ReadHashIndex(in, id_selectors_, generic_hide) &&
         ReadHashIndex(in, by_host_, specific) &&
         ReadHashIndex(in, by_entity_, specific);
}

// Works on a local view and a local cache and hands both over only at the end, so a failure at any
// step leaves `data` and `out` as they were.
bool CosmeticFilterCache::Read(std::string_view& data,
                               CosmeticFilterCache& out) {
  std::string_view in = data;
  CosmeticFilterCache cache;
  if (!ReadArray(in, cache.records_) || !ReadUtf8Text(in, cache.strings_) ||
      !ReadArray(in, cache.hashes_)) {
    return false;
  }
  for (const CosmeticRecord& f : cache.records_) {
    // Spans are checked before SpanText() uses them below, and the kind before it is cast to the
    // enum.
    if (f.kind > kMaxCosmeticKind || f.exception > 1 || f.reserved != 0 ||
        !IsValidSpan(cache.strings_, f.body) ||
        !IsValidSpan(cache.strings_, f.text) ||
        !AreValidSiteLists(cache.hashes_, f.domains, f.domain_counts)) {
      return false;
    }
    const std::string_view body = SpanText(cache.strings_, f.body);
    const auto kind = static_cast<CosmeticKind>(f.kind);
    // Repeats the parser's selector check, as these bytes did not come through the parser.
    // IsSafeSelector() accepts an empty string, so emptiness is tested separately; only a
    // scriptlet may have an empty body, which stands for all of them.
    if ((kind == CosmeticKind::kHide && !IsSafeSelector(body)) ||
        (kind != CosmeticKind::kScriptlet && body.empty()))
      return false;
  }
  if (!cache.ReadIndices(in))
    return false;
  out = std::move(cache);
  data = in;
  return true;
}

}  // namespace adblock_core
