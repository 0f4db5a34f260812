/*
 * Builds, shares and checks the sorted site hash lists that filters point into. Each list is
 * appended to the end of a common pool, and a later duplicate is cut off again.
 */
#include "adblock_engine/flat_data.h"

#include "adblock_engine/request.h"

namespace adblock_core {

uint32_t AddSiteHashes(std::vector<uint64_t>& pool,
                       const std::vector<std::string>& domains) {
  const size_t start = pool.size();
  for (const std::string& domain : domains)
    pool.push_back(DomainHash(domain));
  // Sorts and dedupes only the new tail, as earlier spans must keep their place.
  std::sort(pool.begin() + start, pool.end());
  pool.erase(std::unique(pool.begin() + start, pool.end()), pool.end());
  return static_cast<uint32_t>(pool.size() - start);
}

uint32_t SiteListDeduper::Add(const std::vector<std::string>* const lists[4],
                              uint32_t counts[4]) {
  const size_t start = pool_.size();
  for (int list = 0; list < 4; ++list)
    counts[list] = AddSiteHashes(pool_, *lists[list]);
  if (pool_.size() == start)
    return 0;
  // The counts lead the key because the same hash included or excluded must not compare equal: {1,
  // 0, 0, 0} differs from {0, 1, 0, 0}.
  std::string key(reinterpret_cast<const char*>(counts), 4 * sizeof(uint32_t));
  key.append(reinterpret_cast<const char*>(pool_.data() + start),
             (pool_.size() - start) * sizeof(uint64_t));
  auto [it, inserted] =
      starts_.try_emplace(std::move(key), static_cast<uint32_t>(start));
  if (!inserted)
    pool_.resize(start);
  return it->second;
}

bool AreValidSiteLists(const std::vector<uint64_t>& pool,
                       uint32_t start,
                       const uint32_t counts[4]) {
  // 64 bits keep start 4294967295 plus count 1 from wrapping to 0.
  uint64_t at = start;
  for (int list = 0; list < 4; ++list) {
    const uint64_t end = at + counts[list];
    if (end > pool.size())
      return false;
    // Starting at the second element keeps comparisons within one list.
    for (uint64_t i = at + 1; i < end; ++i) {
      if (!(pool[i - 1] < pool[i]))
        return false;
    }
    at = end;
  }
  return true;
}

void AppendSuffixHashes(std::string_view host, std::vector<uint64_t>& out) {
  while (!host.empty()) {
    out.push_back(DomainHash(host));
    size_t dot = host.find('.');
    if (dot == std::string_view::npos)
      break;
    host.remove_prefix(dot + 1);
  }
}

}  // namespace adblock_core
