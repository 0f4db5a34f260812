// Stand-in for the platform's
// services/network/public/cpp/url_loader_factory_builder.h: the layers that
// interceptors put in front of a URL-loader factory before it is handed out.
// The platform connects layers by pipes; here a layer is given the factory
// below it and returns the factory that takes its place.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_BUILDER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_BUILDER_H_

#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {

class URLLoaderFactoryBuilder {
 public:
  using Layer = base::OnceCallback<scoped_refptr<SharedURLLoaderFactory>(
      scoped_refptr<SharedURLLoaderFactory> next)>;

  URLLoaderFactoryBuilder() = default;
  URLLoaderFactoryBuilder(URLLoaderFactoryBuilder&&) = default;
  URLLoaderFactoryBuilder& operator=(URLLoaderFactoryBuilder&&) = default;

  void Append(Layer layer) { layers_.push_back(std::move(layer)); }
  bool empty() const { return layers_.empty(); }

  // Requests pass through the layers in the order they were appended, then
  // reach `terminal`.
  scoped_refptr<SharedURLLoaderFactory> Finish(
      scoped_refptr<SharedURLLoaderFactory> terminal) && {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
      terminal = std::move(*it).Run(std::move(terminal));
    layers_.clear();
    return terminal;
  }

 private:
  std::vector<Layer> layers_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_FACTORY_BUILDER_H_
