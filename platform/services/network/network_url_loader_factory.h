// Stand-in for the network service's URL loader factory of the browser process:
// real HTTP and HTTPS through libcurl (GnuTLS), on one network thread shared by
// every load.
#ifndef SERVICES_NETWORK_NETWORK_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_NETWORK_URL_LOADER_FACTORY_H_

#include <memory>

#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {

// Thread-safe and shared by reference. Each load reports to the sequence that
// started it. Only http and https are loaded; redirects are reported to the
// client and followed only when it asks. No cookies are stored or sent by the
// stand-in, whatever the credentials mode.
class NetworkURLLoaderFactory : public SharedURLLoaderFactory {
 public:
  NetworkURLLoaderFactory();
  NetworkURLLoaderFactory(const NetworkURLLoaderFactory&) = delete;
  NetworkURLLoaderFactory& operator=(const NetworkURLLoaderFactory&) = delete;

  std::unique_ptr<mojom::URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
      override;

 private:
  ~NetworkURLLoaderFactory() override;
};

}  // namespace network

#endif  // SERVICES_NETWORK_NETWORK_URL_LOADER_FACTORY_H_
