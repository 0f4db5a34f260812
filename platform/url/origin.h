// Stand-in for the platform's url/origin.h: the origin of a URL (scheme, host,
// port, or opaque).
#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "url/gurl.h"

namespace url {

// A tuple origin for http, https, ws, wss, ftp and file URLs; every other URL
// (and an invalid one) gets an opaque origin, equal only to itself and its
// copies. Safe to copy and to use on any sequence.
class Origin {
 public:
  // A new opaque origin.
  Origin();
  static Origin Create(const GURL& url);

  Origin(const Origin&);
  Origin& operator=(const Origin&);
  ~Origin();

  bool opaque() const { return nonce_ != 0; }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  // The effective port; 0 for an opaque origin and for file.
  uint16_t port() const { return port_; }

  bool IsSameOriginWith(const Origin& other) const;
  bool IsSameOriginWith(const GURL& url) const;
  // True when |url| is on this origin's host or a subdomain of it.
  bool DomainIs(std::string_view canonical_domain) const;

  // "scheme://host[:port]" with the default port left out; "null" for an opaque
  // origin.
  std::string Serialize() const;
  // The serialisation with path "/"; an empty URL for an opaque origin.
  GURL GetURL() const;

  friend bool operator==(const Origin& a, const Origin& b) {
    return a.IsSameOriginWith(b);
  }
  friend bool operator<(const Origin& a, const Origin& b);

 private:
  std::string scheme_;
  std::string host_;
  uint16_t port_ = 0;
  uint64_t nonce_ = 0;
};

std::ostream& operator<<(std::ostream& out, const Origin& origin);

}  // namespace url

#endif  // URL_ORIGIN_H_
