// Stand-in for the platform's generated
// services/network/public/mojom/url_response_head.mojom.h: what a loader knows
// of a response once its headers have arrived.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_URL_RESPONSE_HEAD_MOJOM_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_URL_RESPONSE_HEAD_MOJOM_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "net/http/http_response_headers.h"

namespace network::mojom {

struct URLResponseHead {
  URLResponseHead();
  URLResponseHead(const URLResponseHead&);
  URLResponseHead& operator=(const URLResponseHead&);
  ~URLResponseHead();

  std::unique_ptr<URLResponseHead> Clone() const {
    return std::make_unique<URLResponseHead>(*this);
  }

  scoped_refptr<net::HttpResponseHeaders> headers;
  // Lower case, without parameters; empty when the response names none.
  std::string mime_type;
  std::string charset;
  // From Content-Length; -1 when unknown.
  int64_t content_length = -1;
  base::TimeTicks request_start;
  base::TimeTicks response_start;
};

using URLResponseHeadPtr = std::unique_ptr<URLResponseHead>;

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_URL_RESPONSE_HEAD_MOJOM_H_
