#include "adblock_engine/domain.h"

#include <libpsl.h>

#include <atomic>
#include <mutex>
#include <string>

namespace adblock_core {
namespace {

constexpr char kPublicSuffixList[] =
    "/usr/share/publicsuffix/public_suffix_list.dat";

std::atomic<DomainResolverFn> g_resolver{nullptr};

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

}  // namespace

bool SetDomainResolver(DomainResolverFn fn) {
  DomainResolverFn expected = nullptr;
  return fn && g_resolver.compare_exchange_strong(expected, fn,
                                                  std::memory_order_acq_rel);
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
  DomainRange range = Resolve(host);
  if (range.start > range.end || range.end > host.size())
    return {};
  return host.substr(range.start, range.end - range.start);
}

std::string_view HostWithoutSuffix(std::string_view host) {
  std::string_view domain = RegistrableDomain(host);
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
