#include "adblock_engine/domain.h"

#include <libpsl.h>

#include <array>
#include <atomic>
#include <string>

namespace adblock_core {
namespace {

constexpr char kPublicSuffixList[] =
    "/usr/share/publicsuffix/public_suffix_list.dat";

std::atomic<DomainResolverFn> g_resolver{nullptr};
// Bumped when a resolver is installed, so that remembered answers of the one
// before are not used.
std::atomic<uint32_t> g_resolver_generation{0};

const psl_ctx_t* Psl() {
  static const psl_ctx_t* const ctx = [] {
    const psl_ctx_t* loaded = psl_load_file(kPublicSuffixList);
    return loaded ? loaded : psl_builtin();
  }();
  return ctx;
}

DomainRange Resolve(std::string_view host) {
  DomainResolverFn fn = g_resolver.load(std::memory_order_acquire);
  if (fn)
    return fn(host.data(), host.size());
  return PslDomainRange(host);
}

struct RememberedDomain {
  std::string host;
  DomainRange range;
  uint32_t generation = UINT32_MAX;
};

// Two ways per set. An answer is kept in the way that was not used last, and
// a way counts as used only when it is found again, so that the initiators'
// hosts, asked about again and again, are not pushed out by request hosts
// asked about once.
DomainRange CachedResolve(std::string_view host) {
  constexpr size_t kSets = 512;
  struct Set {
    RememberedDomain ways[2];
    uint8_t last_used = 0;
  };
  thread_local std::array<Set, kSets> sets;
  const uint32_t generation =
      g_resolver_generation.load(std::memory_order_acquire);
  uint64_t h = 14695981039346656037ull;
  for (char c : host)
    h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  Set& set = sets[(h ^ (h >> 32)) & (kSets - 1)];
  for (uint8_t way = 0; way < 2; ++way) {
    const RememberedDomain& slot = set.ways[way];
    if (slot.generation == generation && slot.host == host) {
      set.last_used = way;
      return slot.range;
    }
  }
  DomainRange range = Resolve(host);
  RememberedDomain& slot = set.ways[1 - set.last_used];
  slot.host.assign(host);
  slot.range = range;
  slot.generation = generation;
  return range;
}

}  // namespace

bool SetDomainResolver(DomainResolverFn fn) {
  DomainResolverFn expected = nullptr;
  if (!fn || !g_resolver.compare_exchange_strong(expected, fn,
                                                 std::memory_order_acq_rel)) {
    return false;
  }
  g_resolver_generation.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

bool IsIpLiteral(std::string_view host) {
  if (host.empty())
    return false;
  if (host.front() == '[' || host.find(':') != std::string_view::npos)
    return true;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

DomainRange PslDomainRange(std::string_view host) {
  const uint32_t len = static_cast<uint32_t>(host.size());
  if (host.empty() || IsIpLiteral(host) || !Psl())
    return {len, len};
  std::string copy(host);
  const char* domain = psl_registrable_domain(Psl(), copy.c_str());
  if (!domain)
    return {len, len};
  const uint32_t start = static_cast<uint32_t>(domain - copy.c_str());
  return {start, len};
}

std::string_view RegistrableDomain(std::string_view host) {
  DomainRange range = CachedResolve(host);
  if (range.start > range.end || range.end > host.size())
    return {};
  return host.substr(range.start, range.end - range.start);
}

std::string_view HostWithoutSuffix(std::string_view host) {
  return HostWithoutSuffix(host, RegistrableDomain(host));
}

std::string_view HostWithoutSuffix(std::string_view host,
                                   std::string_view domain) {
  if (domain.empty())
    return {};
  size_t dot = domain.find('.');
  if (dot == std::string_view::npos)
    return {};
  size_t suffix_len = domain.size() - dot;
  // The registrable domain is a suffix of the host for every sane resolver;
  // anything else is treated as having no entity.
  if (host.size() < suffix_len ||
      host.substr(host.size() - suffix_len) != domain.substr(dot))
    return {};
  return host.substr(0, host.size() - suffix_len);
}

bool IsSameOrSubdomain(std::string_view host, std::string_view domain) {
  if (domain.empty() || host.size() < domain.size())
    return false;
  if (host.size() == domain.size())
    return host == domain;
  return host[host.size() - domain.size() - 1] == '.' &&
         host.substr(host.size() - domain.size()) == domain;
}

}  // namespace adblock_core
