// Stand-in for the platform's generated
// services/network/public/mojom/url_loader.mojom.h and
// url_loader_factory.mojom.h: a factory starts loads, a loader is one load in
// flight, a client receives its events. Here they are C++ interfaces called
// in-process on the starting sequence.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_URL_LOADER_FACTORY_MOJOM_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_URL_LOADER_FACTORY_MOJOM_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/mojom/url_response_head.mojom.h"

namespace network {

struct ResourceRequest;

namespace mojom {

// Events of one load, in this order: any number of OnReceiveRedirect (each
// waiting for FollowRedirect), then OnReceiveResponse, any number of
// OnReceiveData, then OnComplete; or OnComplete alone with an error at any
// point. Called on the sequence that started the load.
class URLLoaderClient {
 public:
  virtual ~URLLoaderClient() = default;

  virtual void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                                 URLResponseHeadPtr head) = 0;
  virtual void OnReceiveResponse(URLResponseHeadPtr head) = 0;
  virtual void OnReceiveData(std::string_view data) = 0;
  virtual void OnComplete(const URLLoaderCompletionStatus& status) = 0;
};

// One load. Destroying it cancels the load; the client hears nothing more.
class URLLoader {
 public:
  virtual ~URLLoader() = default;

  // Goes on to the redirect's new URL after OnReceiveRedirect, without the
  // named request headers.
  virtual void FollowRedirect(
      const std::vector<std::string>& removed_headers) = 0;
};

class URLLoaderFactory {
 public:
  virtual ~URLLoaderFactory() = default;

  // Starts |request|. |client| must outlive the returned loader; it is called
  // only on the calling sequence, never from within CreateLoaderAndStart, and
  // never after the loader is destroyed. The loader may be destroyed from
  // within any client call.
  virtual std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation) = 0;
};

}  // namespace mojom
}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_URL_LOADER_FACTORY_MOJOM_H_
