// Stand-in for the platform's net/url_request/redirect_info.h: where a redirect
// leads.
#ifndef NET_URL_REQUEST_REDIRECT_INFO_H_
#define NET_URL_REQUEST_REDIRECT_INFO_H_

#include <string>

#include "url/gurl.h"

namespace net {

struct RedirectInfo {
  int status_code = -1;
  // GET after a 303 (and after a 301 or 302 of a POST), as browsers do;
  // otherwise unchanged.
  std::string new_method;
  GURL new_url;
};

}  // namespace net

#endif  // NET_URL_REQUEST_REDIRECT_INFO_H_
