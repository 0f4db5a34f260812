// Stand-in for the platform's
// net/base/registry_controlled_domains/registry_controlled_domain.h:
// registrable domains ("eTLD+1") from the public suffix list, over libpsl and
// the system's list.
#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

#include <string>
#include <string_view>

class GURL;

namespace url {
class Origin;
}

// Every function may be called on any thread; the list is loaded once, on first
// use.
namespace net::registry_controlled_domains {

// Whether the list's private section (blogspot.com, github.io, ...) counts as
// registries.
enum PrivateRegistryFilter {
  EXCLUDE_PRIVATE_REGISTRIES = 0,
  INCLUDE_PRIVATE_REGISTRIES,
};

// Whether a top-level label the list does not know counts as a registry.
enum UnknownRegistryFilter {
  EXCLUDE_UNKNOWN_REGISTRIES,
  INCLUDE_UNKNOWN_REGISTRIES,
};

// The registry with one label before it ("www.example.co.uk" gives
// "example.co.uk"); empty for an IP address, a host that is itself a registry,
// and an empty host. Unknown top-level labels count as registries, as the
// list's default rule says.
std::string GetDomainAndRegistry(const GURL& gurl,
                                 PrivateRegistryFilter filter);
std::string GetDomainAndRegistry(const url::Origin& origin,
                                 PrivateRegistryFilter filter);
// |host| must be canonical (lower case; a final dot is kept in the result).
std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter);

// True when both have the same registrable domain, or, lacking one, the same
// host.
bool SameDomainOrHost(const GURL& gurl1,
                      const GURL& gurl2,
                      PrivateRegistryFilter filter);
bool SameDomainOrHost(const url::Origin& origin1,
                      const url::Origin& origin2,
                      PrivateRegistryFilter filter);
bool SameDomainOrHost(const GURL& gurl,
                      const url::Origin& origin,
                      PrivateRegistryFilter filter);

// True when |canonical_host| has a label below a registry.
bool HostHasRegistryControlledDomain(std::string_view canonical_host,
                                     UnknownRegistryFilter unknown_filter,
                                     PrivateRegistryFilter private_filter);

}  // namespace net::registry_controlled_domains

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
