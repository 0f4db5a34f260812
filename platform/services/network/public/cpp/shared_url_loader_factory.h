// Stand-in for the platform's
// services/network/public/cpp/shared_url_loader_factory.h: a URL loader factory
// shared by reference among its users.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_

#include "base/memory/ref_counted.h"
#include "services/network/public/mojom/url_loader_factory.mojom.h"

namespace network {

// Loads may be started from any sequence; each load reports to the sequence
// that started it.
class SharedURLLoaderFactory
    : public base::RefCountedThreadSafe<SharedURLLoaderFactory>,
      public mojom::URLLoaderFactory {
 protected:
  friend class base::RefCountedThreadSafe<SharedURLLoaderFactory>;
  ~SharedURLLoaderFactory() override = default;
};

// Wraps a factory that its owner keeps alive for as long as the wrapper is
// used.
class WeakWrapperSharedURLLoaderFactory : public SharedURLLoaderFactory {
 public:
  explicit WeakWrapperSharedURLLoaderFactory(mojom::URLLoaderFactory* factory)
      : factory_(factory) {}

  // Makes every later load fail at once with net::ERR_FAILED, for an owner
  // going away.
  void Detach() { factory_ = nullptr; }

  std::unique_ptr<mojom::URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
      override;

 private:
  ~WeakWrapperSharedURLLoaderFactory() override = default;

  mojom::URLLoaderFactory* factory_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SHARED_URL_LOADER_FACTORY_H_
