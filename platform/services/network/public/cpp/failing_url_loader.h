// A loader that reports one error and nothing else: what a factory returns for
// a load it refuses.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_FAILING_URL_LOADER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_FAILING_URL_LOADER_H_

#include <memory>

#include "services/network/public/mojom/url_loader_factory.mojom.h"

namespace network {

// The error reaches |client| in a task posted to the current sequence, unless
// the loader is destroyed first.
std::unique_ptr<mojom::URLLoader> CreateFailingURLLoader(
    mojom::URLLoaderClient* client,
    int net_error);

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_FAILING_URL_LOADER_H_
