// Stand-in for the platform's net/base/isolation_info.h: the top-level site a
// set of requests is isolated under (the stand-in keeps only the top-frame
// origin).
#ifndef NET_BASE_ISOLATION_INFO_H_
#define NET_BASE_ISOLATION_INFO_H_

#include <optional>
#include <utility>

#include "url/origin.h"

namespace net {

class IsolationInfo {
 public:
  IsolationInfo() = default;
  static IsolationInfo CreateForTopFrame(const url::Origin& top_frame_origin) {
    IsolationInfo info;
    info.top_frame_origin_ = top_frame_origin;
    return info;
  }

  // Empty for an isolation info made without one (browser-initiated requests).
  const std::optional<url::Origin>& top_frame_origin() const {
    return top_frame_origin_;
  }

 private:
  std::optional<url::Origin> top_frame_origin_;
};

}  // namespace net

#endif  // NET_BASE_ISOLATION_INFO_H_
