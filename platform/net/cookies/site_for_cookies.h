// Stand-in for the platform's net/cookies/site_for_cookies.h: the site a
// request's cookies are judged against. The stand-in network stack keeps no
// cookies, so this only carries the value.
#ifndef NET_COOKIES_SITE_FOR_COOKIES_H_
#define NET_COOKIES_SITE_FOR_COOKIES_H_

#include "url/gurl.h"
#include "url/origin.h"

namespace net {

class SiteForCookies {
 public:
  SiteForCookies() = default;

  static SiteForCookies FromUrl(const GURL& url) {
    return FromOrigin(url::Origin::Create(url));
  }
  static SiteForCookies FromOrigin(const url::Origin& origin) {
    SiteForCookies site;
    if (!origin.opaque()) {
      site.url_ = origin.GetURL();
    }
    return site;
  }

  // A null site matches nothing: every cookie is third-party.
  bool IsNull() const { return !url_.is_valid(); }
  const GURL& RepresentativeUrl() const { return url_; }

  friend bool operator==(const SiteForCookies&,
                         const SiteForCookies&) = default;

 private:
  GURL url_;
};

}  // namespace net

#endif  // NET_COOKIES_SITE_FOR_COOKIES_H_
