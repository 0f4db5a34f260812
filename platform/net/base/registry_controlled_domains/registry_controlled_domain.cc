/*
 * Finds the registrable domain of a host by testing ever shorter suffixes against the public
 * suffix list, and compares hosts by that domain. The URL and origin overloads reduce their
 * argument to a host, then meet in one filtered lookup that sets a final dot aside and puts it
 * back. Invalid URLs and opaque origins are sorted out before a host is read.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <arpa/inet.h>
#include <libpsl.h>

#include "base/logging.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net::registry_controlled_domains {
namespace {

// The static initializer runs once even with several threads calling, and the list is then shared
// read-only and kept for the life of the process. The result can be null, since libpsl may be
// built without a list of its own.
const psl_ctx_t* PublicSuffixList() {
  static const psl_ctx_t* const list = [] {
    psl_ctx_t* loaded = psl_load_file(WELM_PUBLIC_SUFFIX_LIST);
    if (!loaded) {
      LOG(WARNING) << "Cannot load the public suffix list "
                   << WELM_PUBLIC_SUFFIX_LIST << "; using the built-in one";
      return psl_builtin();
    }
    return static_cast<const psl_ctx_t*>(loaded);
  }();
  return list;
}

// A leading bracket marks an IPv6 literal; inet_pton() recognizes the dotted IPv4 form.
bool IsIPAddress(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    return true;
  }
  in_addr address;
  return inet_pton(AF_INET, std::string(host).c_str(), &address) == 1;
}

// The registrable domain of |host| (without a final dot), or empty.
std::string_view DomainAndRegistry(std::string_view host,
                                   UnknownRegistryFilter unknown_filter,
                                   PrivateRegistryFilter private_filter) {
  if (host.empty() || IsIPAddress(host)) {
    return {};
  }
  const psl_ctx_t* list = PublicSuffixList();
  if (!list) {
    return {};
  }
  int type = PSL_TYPE_ICANN;
  if (private_filter == INCLUDE_PRIVATE_REGISTRIES) {
    type |= PSL_TYPE_PRIVATE;
  }
  // The implicit "*" rule makes an unlisted top-level label a registry; this flag switches it off.
  if (unknown_filter == EXCLUDE_UNKNOWN_REGISTRIES) {
    type |= PSL_TYPE_NO_STAR_RULE;
  }
  // Walk the suffixes from the longest; the first public one is the registry.
  size_t previous_label = std::string_view::npos;
  size_t start = 0;
  for (;;) {
    std::string suffix(host.substr(start));
    if (psl_is_public_suffix2(list, suffix.c_str(), type)) {
      return previous_label == std::string_view::npos
                 ? std::string_view()
                 : host.substr(previous_label);
    }
    size_t dot = host.find('.', start);
    if (dot == std::string_view::npos) {
      // Reached when not even the last label is a registry, as with an unlisted one under
      // EXCLUDE_UNKNOWN_REGISTRIES.
      return {};
    }
    previous_label = start;
    start = dot + 1;
  }
}

std::string GetDomainAndRegistryWithFilters(
    std::string_view host,
    UnknownRegistryFilter unknown_filter,
    PrivateRegistryFilter private_filter) {
  // "example.com." is looked up as "example.com" but returned with its dot, so the two spellings
  // compare as different domains.
  bool final_dot = !host.empty() && host.back() == '.';
  if (final_dot) {
    host.remove_suffix(1);
  }
  std::string domain(DomainAndRegistry(host, unknown_filter, private_filter));
  if (!domain.empty() && final_dot) {
    domain.push_back('.');
  }
  return domain;
}

bool SameDomainOrHostInternal(std::string_view host1,
                              std::string_view host2,
                              PrivateRegistryFilter filter) {
  std::string domain1 = GetDomainAndRegistry(host1, filter);
  std::string domain2 = GetDomainAndRegistry(host2, filter);
  // If just one side has a domain the strings differ and the answer is false, as for "co.uk"
  // against "example.co.uk".
  if (!domain1.empty() || !domain2.empty()) {
    return domain1 == domain2;
  }
  // Neither has a domain, as with IP addresses or "localhost", so the hosts must match exactly;
  // two empty hosts do not match.
  return !host1.empty() && host1 == host2;
}

}  // namespace

std::string GetDomainAndRegistry(const GURL& gurl,
                                 PrivateRegistryFilter filter) {
  return gurl.is_valid() ? GetDomainAndRegistry(gurl.host_piece(), filter)
                         : std::string();
}

std::string GetDomainAndRegistry(const url::Origin& origin,
                                 PrivateRegistryFilter filter) {
  return origin.opaque() ? std::string()
                         : GetDomainAndRegistry(origin.host(), filter);
}

std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter) {
  return GetDomainAndRegistryWithFilters(host, INCLUDE_UNKNOWN_REGISTRIES,
                                         filter);
}

bool SameDomainOrHost(const GURL& gurl1,
                      const GURL& gurl2,
                      PrivateRegistryFilter filter) {
  return gurl1.is_valid() && gurl2.is_valid() &&
         SameDomainOrHostInternal(gurl1.host_piece(), gurl2.host_piece(),
                                  filter);
}

bool SameDomainOrHost(const url::Origin& origin1,
                      const url::Origin& origin2,
                      PrivateRegistryFilter filter) {
  // An opaque origin has no host to compare, so it matches only an equal origin.
  if (origin1.opaque() || origin2.opaque()) {
    return origin1 == origin2;
  }
  return SameDomainOrHostInternal(origin1.host(), origin2.host(), filter);
}

bool SameDomainOrHost(const GURL& gurl,
                      const url::Origin& origin,
                      PrivateRegistryFilter filter) {
  return SameDomainOrHost(url::Origin::Create(gurl), origin, filter);
}

bool HostHasRegistryControlledDomain(std::string_view canonical_host,
                                     UnknownRegistryFilter unknown_filter,
                                     PrivateRegistryFilter private_filter) {
  return !GetDomainAndRegistryWithFilters(canonical_host, unknown_filter,
                                          private_filter)
              .empty();
}

}  // namespace net::registry_controlled_domains
