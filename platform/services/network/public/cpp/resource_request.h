// Stand-in for the platform's services/network/public/cpp/resource_request.h:
// everything a loader needs to make one request.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_

#include <optional>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "net/base/isolation_info.h"
#include "net/base/load_flags.h"
#include "net/cookies/site_for_cookies.h"
#include "net/http/http_request_headers.h"
#include "services/network/public/mojom/fetch_api.mojom.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace network {

// The body of a request: bytes held in memory (the stand-in's only form).
class ResourceRequestBody
    : public base::RefCountedThreadSafe<ResourceRequestBody> {
 public:
  static scoped_refptr<ResourceRequestBody> CreateFromBytes(std::string bytes) {
    auto body = base::MakeRefCounted<ResourceRequestBody>();
    body->bytes_ = std::move(bytes);
    return body;
  }

  ResourceRequestBody() = default;
  const std::string& bytes() const { return bytes_; }

 private:
  friend class base::RefCountedThreadSafe<ResourceRequestBody>;
  ~ResourceRequestBody() = default;

  std::string bytes_;
};

struct ResourceRequest {
  ResourceRequest();
  ResourceRequest(const ResourceRequest&);
  ResourceRequest& operator=(const ResourceRequest&);
  ~ResourceRequest();

  std::string method = net::HttpRequestHeaders::kGetMethod;
  GURL url;
  net::SiteForCookies site_for_cookies;
  std::optional<url::Origin> request_initiator;
  GURL referrer;
  net::HttpRequestHeaders headers;
  int load_flags = net::LOAD_NORMAL;
  mojom::CredentialsMode credentials_mode = mojom::CredentialsMode::kInclude;
  mojom::RedirectMode redirect_mode = mojom::RedirectMode::kFollow;
  mojom::RequestMode mode = mojom::RequestMode::kNoCors;
  scoped_refptr<ResourceRequestBody> request_body;
  // The platform's blink resource type (a mojom enum there), 0 for a main frame.
  int resource_type = 0;
  // Names this one request, whatever its URL, to the layers it passes through.
  std::optional<std::string> devtools_request_id;
  // Set only by trusted callers (the browser), never from a renderer.
  struct TrustedParams {
    net::IsolationInfo isolation_info;
  };
  std::optional<TrustedParams> trusted_params;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
