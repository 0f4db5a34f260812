// Registrable domains (eTLD+1) for the engine's third-party, domain= and entity
// checks. The resolver is process-wide: libpsl over the system's public suffix
// list until an embedder installs its own, once. Thread-safe; keeps no per-call
// state.

#ifndef ADBLOCK_ENGINE_DOMAIN_H_
#define ADBLOCK_ENGINE_DOMAIN_H_

#include <cstdint>
#include <string_view>

namespace adblock_core {

// Byte range of the registrable domain inside a host, end exclusive.
struct DomainRange {
  uint32_t start = 0;
  uint32_t end = 0;
};

using DomainResolverFn = DomainRange (*)(const char* host, size_t host_len);

// Installs `fn` for the whole process; false when a resolver was installed
// already.
bool SetDomainResolver(DomainResolverFn fn);

// The built-in resolver: libpsl, private registries included; IP literals and
// hosts without a registrable domain give the empty range at the end of the
// host.
DomainRange PslDomainRange(std::string_view host);

// The registrable domain of `host` (empty when it has none), through the
// installed resolver. Recent answers are remembered per thread, since the
// resolver is costly and requests come from few sites.
std::string_view RegistrableDomain(std::string_view host);

// `host` without its public suffix ("a.example.co.uk" -> "a.example"), for
// entity ("example.*") matching; empty when the host has no registrable domain.
std::string_view HostWithoutSuffix(std::string_view host);
// The same, given the host's registrable domain.
std::string_view HostWithoutSuffix(std::string_view host,
                                   std::string_view registrable_domain);

// True for dotted IPv4 literals and IPv6 literals (with or without brackets).
bool IsIpLiteral(std::string_view host);

// True when `host` equals `domain` or is a subdomain of it.
bool IsSameOrSubdomain(std::string_view host, std::string_view domain);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_DOMAIN_H_
