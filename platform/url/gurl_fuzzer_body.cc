#include "url/gurl_fuzzer_body.h"

#include "url/gurl.h"

namespace url {
namespace {

bool SameParts(const GURL& a, const GURL& b) {
  return a.is_valid() == b.is_valid() && a.spec() == b.spec() &&
         a.scheme() == b.scheme() && a.username() == b.username() &&
         a.password() == b.password() && a.host() == b.host() &&
         a.port() == b.port() && a.path() == b.path() &&
         a.has_query() == b.has_query() && a.query() == b.query() &&
         a.has_ref() == b.has_ref() && a.ref() == b.ref() &&
         a.HostIsIPAddress() == b.HostIsIPAddress();
}

bool Holds(const GURL& url) {
  if (!url.is_valid()) {
    return url.spec().empty();
  }
  GURL again(url.spec());
  if (!SameParts(url, again)) {
    return false;
  }
  // What an HTTP request line carries comes from the canonical parts alone.
  if (url.IsStandard() &&
      url.PathForRequest() !=
          url.path() + (url.has_query() ? "?" + url.query() : "")) {
    return false;
  }
  GURL origin = url.DeprecatedGetOriginAsURL();
  return !origin.is_valid() || SameParts(origin, GURL(origin.spec()));
}

}  // namespace

bool GURLRoundTripHolds(std::string_view input) {
  static const GURL* const kBases[] = {
      new GURL("https://user:pw@example.com:8443/a/b/c?q#r"),
      new GURL("file:///C:/dir/file"),
      new GURL("chrome://settings/page"),
  };
  if (!Holds(GURL(input))) {
    return false;
  }
  for (const GURL* base : kBases) {
    if (!Holds(base->Resolve(input))) {
      return false;
    }
  }
  return true;
}

}  // namespace url
