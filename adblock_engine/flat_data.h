// Helpers for the engine's flat arrays of plain records: their serialised form
// (a u32 count and the elements as they are in memory, little endian), text
// spans into a pool, site hash lists, and sorting pairs by key.

#ifndef ADBLOCK_ENGINE_FLAT_DATA_H_
#define ADBLOCK_ENGINE_FLAT_DATA_H_

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adblock_engine/text_util.h"

namespace adblock_core {

static_assert(std::endian::native == std::endian::little,
              "flat records are stored as they are in memory");

struct TextSpan {
  uint32_t offset = 0;
  uint32_t size = 0;
};

inline TextSpan AddText(std::string& pool, std::string_view text) {
  TextSpan span{static_cast<uint32_t>(pool.size()),
                static_cast<uint32_t>(text.size())};
  pool.append(text);
  return span;
}

inline std::string_view SpanText(const std::string& pool, TextSpan span) {
  return std::string_view(pool).substr(span.offset, span.size);
}

// Adds each distinct text to a pool once: a text met again gets the first
// one's span (many filters share a selector or a pattern). The texts added
// must outlive it.
class TextDeduper {
 public:
  explicit TextDeduper(std::string& pool) : pool_(pool) {}
  TextSpan Add(std::string_view text) {
    auto [it, inserted] = spans_.try_emplace(text);
    if (inserted)
      it->second = AddText(pool_, text);
    return it->second;
  }

 private:
  std::string& pool_;
  std::unordered_map<std::string_view, TextSpan> spans_;
};

// Whether `pos` starts a character of `pool` (or is its end).
inline bool IsCharBoundary(const std::string& pool, size_t pos) {
  return pos == pool.size() ||
         (static_cast<unsigned char>(pool[pos]) & 0xC0) != 0x80;
}

// Whether `span` lies inside `pool` and holds valid UTF-8.
inline bool IsValidSpan(const std::string& pool, TextSpan span) {
  // The pool is checked whole (ReadUtf8Text): a span from one character's
  // start to another's is valid UTF-8 too.
  return uint64_t{span.offset} + span.size <= pool.size() &&
         IsCharBoundary(pool, span.offset) &&
         IsCharBoundary(pool, span.offset + span.size);
}

// Appends the hashes (DomainHash) of `domains`, sorted and unique; returns
// how many.
uint32_t AddSiteHashes(std::vector<uint64_t>& pool,
                       const std::vector<std::string>& domains);

// Adds a filter's four site lists (included, excluded, included entities,
// excluded entities) to a hash pool, sharing the hashes of an identical set
// of lists added before; returns where they start and sets `counts`.
class SiteListDeduper {
 public:
  explicit SiteListDeduper(std::vector<uint64_t>& pool) : pool_(pool) {}
  uint32_t Add(const std::vector<std::string>* const lists[4],
               uint32_t counts[4]);

 private:
  std::vector<uint64_t>& pool_;
  std::unordered_map<std::string, uint32_t> starts_;
};

// Whether the four lists starting at `start` (counts in `counts`) lie inside
// `pool`, each strictly ascending, as the matchers rely on.
bool AreValidSiteLists(const std::vector<uint64_t>& pool,
                       uint32_t start,
                       const uint32_t counts[4]);

// Lists are short but for a few filters naming hundreds of sites.
inline bool ContainsHash(const uint64_t* sorted, uint32_t n, uint64_t h) {
  if (n <= 8) {
    for (uint32_t i = 0; i < n; ++i) {
      if (sorted[i] == h)
        return true;
    }
    return false;
  }
  return std::binary_search(sorted, sorted + n, h);
}

// Whether a host passes four site lists (included, excluded, included
// entities, excluded entities) at `lists`: `hosts` are the hashes of the host
// and its parent domains, most specific first, `entities()` those of the host
// without its public suffix (asked for only when needed). The first name an
// exclusion or inclusion holds decides; without one, a filter that includes
// sites does not apply.
template <typename Entities>
bool SitesMatch(const uint64_t* lists,
                const uint32_t counts[4],
                const std::vector<uint64_t>& hosts,
                Entities entities) {
  auto decide = [](const std::vector<uint64_t>& names, const uint64_t* include,
                   uint32_t include_count, const uint64_t* exclude,
                   uint32_t exclude_count) {
    for (uint64_t h : names) {
      if (ContainsHash(exclude, exclude_count, h))
        return 0;
      if (ContainsHash(include, include_count, h))
        return 1;
    }
    return -1;
  };
  const uint64_t* include = lists;
  const uint64_t* exclude = include + counts[0];
  const uint64_t* include_entities = exclude + counts[1];
  const uint64_t* exclude_entities = include_entities + counts[2];
  int decision = decide(hosts, include, counts[0], exclude, counts[1]);
  if (decision < 0 && (counts[2] | counts[3])) {
    decision = decide(entities(), include_entities, counts[2], exclude_entities,
                      counts[3]);
  }
  if (decision >= 0)
    return decision == 1;
  return counts[0] == 0 && counts[2] == 0;
}

// Hashes of `host` and each of its parent domains, most specific first.
void AppendSuffixHashes(std::string_view host, std::vector<uint64_t>& out);

inline void WriteU32(std::string& out, uint32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  out.append(bytes, 4);
}

template <typename T>
void WriteArray(std::string& out, const std::vector<T>& items) {
  static_assert(std::has_unique_object_representations_v<T>);
  WriteU32(out, static_cast<uint32_t>(items.size()));
  out.append(reinterpret_cast<const char*>(items.data()),
             items.size() * sizeof(T));
}

inline void WriteText(std::string& out, const std::string& text) {
  WriteU32(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// Reads a count and that many elements from the front of `data`, bounded by
// what is left; false leaves `data` unspecified.
inline bool ReadCount(std::string_view& data,
                      size_t element_size,
                      uint32_t& n) {
  if (data.size() < 4)
    return false;
  std::memcpy(&n, data.data(), 4);
  data.remove_prefix(4);
  return n <= data.size() / element_size;
}

template <typename T>
bool ReadArray(std::string_view& data, std::vector<T>& out) {
  static_assert(std::has_unique_object_representations_v<T>);
  uint32_t n = 0;
  if (!ReadCount(data, sizeof(T), n))
    return false;
  out.resize(n);
  if (n)
    std::memcpy(out.data(), data.data(), size_t{n} * sizeof(T));
  data.remove_prefix(size_t{n} * sizeof(T));
  return true;
}

// A text pool, which must be valid UTF-8 as a whole.
inline bool ReadUtf8Text(std::string_view& data, std::string& out) {
  uint32_t n = 0;
  if (!ReadCount(data, 1, n) || !IsValidUtf8(data.substr(0, n)))
    return false;
  out.assign(data.data(), n);
  data.remove_prefix(n);
  return true;
}

// Stable radix sort of (key, value) pairs by key, a byte at a time: indices
// are rebuilt on every restore, and this is several times quicker than a
// comparison sort.
template <typename Key, typename Value>
void SortByKey(std::vector<std::pair<Key, Value>>& items) {
  std::vector<std::pair<Key, Value>> sorted(items.size());
  for (size_t shift = 0; shift < 8 * sizeof(Key); shift += 8) {
    size_t starts[257] = {};
    for (const auto& item : items)
      ++starts[((item.first >> shift) & 0xFF) + 1];
    if (starts[1] == items.size())
      continue;  // this byte is zero throughout
    for (int b = 0; b < 256; ++b)
      starts[b + 1] += starts[b];
    for (const auto& item : items)
      sorted[starts[(item.first >> shift) & 0xFF]++] = item;
    items.swap(sorted);
  }
}

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_FLAT_DATA_H_
