/*
 * Gives callers a loader even when a load cannot be started. The wrapper forwards to its factory
 * until that is detached, then hands back a loader whose only act is to report an error. Callers
 * thus have one path for failures, through OnComplete, and need no null check.
 */
#include "services/network/public/cpp/shared_url_loader_factory.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/failing_url_loader.h"

namespace network {
namespace {

class FailingURLLoader : public mojom::URLLoader {
 public:
  FailingURLLoader(mojom::URLLoaderClient* client, int net_error)
      : client_(client) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&FailingURLLoader::Fail,
                                  weak_ptr_factory_.GetWeakPtr(), net_error));
  }

  void FollowRedirect(
      const std::vector<std::string>& removed_headers) override {}

 private:
  void Fail(int net_error) {
    // Must stay the last statement: the client may destroy this loader inside OnComplete, as
    // SimpleURLLoader does when it finishes or retries.
    client_->OnComplete(URLLoaderCompletionStatus(net_error));
  }

  mojom::URLLoaderClient* const client_;
  base::WeakPtrFactory<FailingURLLoader> weak_ptr_factory_{this};
};

}  // namespace

std::unique_ptr<mojom::URLLoader> CreateFailingURLLoader(
    mojom::URLLoaderClient* client,
    int net_error) {
  return std::make_unique<FailingURLLoader>(client, net_error);
}

std::unique_ptr<mojom::URLLoader>
WeakWrapperSharedURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    mojom::URLLoaderClient* client,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation) {
  if (!factory_) {
    return CreateFailingURLLoader(client, net::ERR_FAILED);
  }
  return factory_->CreateLoaderAndStart(request, client, traffic_annotation);
}

}  // namespace network
