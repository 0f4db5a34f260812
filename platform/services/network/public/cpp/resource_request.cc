/*
 * Defines the copying and destruction of requests and response heads out of line. Copies are
 * memberwise, so a copied request shares its body with the source through a reference count, not
 * by duplicating the bytes.
 */
#include "services/network/public/cpp/resource_request.h"

#include "services/network/public/mojom/url_response_head.mojom.h"

namespace network {

ResourceRequest::ResourceRequest() = default;
ResourceRequest::ResourceRequest(const ResourceRequest&) = default;
ResourceRequest& ResourceRequest::operator=(const ResourceRequest&) = default;
ResourceRequest::~ResourceRequest() = default;

namespace mojom {

URLResponseHead::URLResponseHead() = default;
URLResponseHead::URLResponseHead(const URLResponseHead&) = default;
URLResponseHead& URLResponseHead::operator=(const URLResponseHead&) = default;
URLResponseHead::~URLResponseHead() = default;

}  // namespace mojom
}  // namespace network
