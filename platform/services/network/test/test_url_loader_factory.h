// Stand-in for the platform's services/network/test/test_url_loader_factory.h:
// a URL loader factory for tests that answers from canned responses, or keeps
// requests pending until the test answers.
#ifndef SERVICES_NETWORK_TEST_TEST_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_TEST_TEST_URL_LOADER_FACTORY_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "net/http/http_status_code.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/mojom/url_loader_factory.mojom.h"
#include "services/network/public/mojom/url_response_head.mojom.h"
#include "url/gurl.h"

namespace network {

class TestLoader;

// Lives on the test's main sequence and must outlive the loads it starts.
// Answers are delivered in posted tasks, as a real loader's are.
class TestURLLoaderFactory : public mojom::URLLoaderFactory {
 public:
  using Redirects =
      std::vector<std::pair<net::RedirectInfo, mojom::URLResponseHeadPtr>>;
  using Interceptor =
      base::RepeatingCallback<void(const ResourceRequest& request)>;

  // A request no canned response has answered yet.
  struct PendingRequest {
    ResourceRequest request;
    base::WeakPtr<TestLoader> loader;
  };

  TestURLLoaderFactory();
  TestURLLoaderFactory(const TestURLLoaderFactory&) = delete;
  TestURLLoaderFactory& operator=(const TestURLLoaderFactory&) = delete;
  ~TestURLLoaderFactory() override;

  // Every later request of |url| (exact spec match, ignoring the ref) gets
  // |content| with |status|.
  void AddResponse(const std::string& url,
                   const std::string& content,
                   net::HttpStatusCode status = net::HTTP_OK);
  // The full form: redirects first, then |head| and |content|, then |status|.
  // With a non-OK |status.error_code| the load fails after the redirects,
  // whatever |head| says.
  void AddResponse(const GURL& url,
                   mojom::URLResponseHeadPtr head,
                   const std::string& content,
                   const URLLoaderCompletionStatus& status,
                   Redirects redirects = Redirects());
  void ClearResponses();

  // Sees every request as it starts.
  void SetInterceptor(const Interceptor& interceptor) {
    interceptor_ = interceptor;
  }

  int NumPending();
  // Live pending requests, oldest first.
  std::vector<PendingRequest>* pending_requests();
  bool IsPending(const std::string& url,
                 const ResourceRequest** request_out = nullptr);
  int total_requests() const { return total_requests_; }

  // Answers the oldest pending request for |url|; false when there is none.
  bool SimulateResponseForPendingRequest(
      const std::string& url,
      const std::string& content,
      net::HttpStatusCode status = net::HTTP_OK);
  bool SimulateResponseForPendingRequest(
      const GURL& url,
      const URLLoaderCompletionStatus& completion_status,
      mojom::URLResponseHeadPtr head,
      const std::string& content);

  // A shared factory that forwards here; it fails loads once this factory is
  // gone.
  scoped_refptr<SharedURLLoaderFactory> GetSafeWeakWrapper();

  // A response head as a server would send it, with Content-Type "text/html"
  // unless given.
  static mojom::URLResponseHeadPtr CreateURLResponseHead(
      net::HttpStatusCode status);

  // mojom::URLLoaderFactory:
  std::unique_ptr<mojom::URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
      override;

 private:
  friend class TestLoader;

  struct Response {
    mojom::URLResponseHeadPtr head;
    std::string content;
    URLLoaderCompletionStatus status;
    Redirects redirects;
  };

  static std::string Key(const GURL& url);
  const Response* FindResponse(const GURL& url) const;
  void Prune();

  std::map<std::string, Response> responses_;
  std::vector<PendingRequest> pending_requests_;
  Interceptor interceptor_;
  int total_requests_ = 0;
  scoped_refptr<WeakWrapperSharedURLLoaderFactory> weak_wrapper_;
  base::WeakPtrFactory<TestURLLoaderFactory> weak_ptr_factory_{this};
};

}  // namespace network

#endif  // SERVICES_NETWORK_TEST_TEST_URL_LOADER_FACTORY_H_
