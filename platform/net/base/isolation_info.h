// Stand-in for the platform's net/base/isolation_info.h: what a request is
// isolated under: the kind of request, the top-frame and frame origins and the
// site its cookies are judged against.
#ifndef NET_BASE_ISOLATION_INFO_H_
#define NET_BASE_ISOLATION_INFO_H_

#include <optional>
#include <utility>

#include "net/cookies/site_for_cookies.h"
#include "url/origin.h"

namespace net {

class IsolationInfo {
 public:
  enum class RequestType {
    kMainFrame,
    kSubFrame,
    kOther,
  };

  IsolationInfo() = default;
  static IsolationInfo Create(RequestType request_type,
                              const url::Origin& top_frame_origin,
                              const url::Origin& frame_origin,
                              const SiteForCookies& site_for_cookies) {
    IsolationInfo info;
    info.request_type_ = request_type;
    info.top_frame_origin_ = top_frame_origin;
    info.frame_origin_ = frame_origin;
    info.site_for_cookies_ = site_for_cookies;
    return info;
  }
  static IsolationInfo CreateForTopFrame(const url::Origin& top_frame_origin) {
    return Create(RequestType::kOther, top_frame_origin, top_frame_origin,
                  SiteForCookies());
  }

  RequestType request_type() const { return request_type_; }
  // Empty for an isolation info made without one (browser-initiated requests).
  const std::optional<url::Origin>& top_frame_origin() const {
    return top_frame_origin_;
  }
  const std::optional<url::Origin>& frame_origin() const {
    return frame_origin_;
  }
  const SiteForCookies& site_for_cookies() const { return site_for_cookies_; }

 private:
  RequestType request_type_ = RequestType::kOther;
  std::optional<url::Origin> top_frame_origin_;
  std::optional<url::Origin> frame_origin_;
  SiteForCookies site_for_cookies_;
};

}  // namespace net

#endif  // NET_BASE_ISOLATION_INFO_H_
