// The request blocking proxy: a layer in front of every URL-loader factory the
// platform makes for a browser context (downloads and DevTools excepted). Each
// request is held until it is known whether to ask the ad-block engine and, if
// so, until the engine has answered; then it is forwarded unchanged to the next
// factory, failed as blocked by the client, or answered locally with a stub
// response. Redirects of forwarded requests are checked the same way.
// Main-frame navigations, requests without an initiator, URLs other than http
// and https, and sites where the user allows ads never reach the engine.
//
// The platform connects the layers by pipes; the stand-in's factories are plain
// interfaces shared by reference, so here the platform's end of a proxy is a
// shared factory whose last reference going away is the receivers' disconnect,
// a clone is one more reference, and the page's loader is a handle whose
// destruction closes the request. The proxies of a context are owned by its
// AdblockProxyHolder, the context's user data; off-the-record contexts get
// theirs like any other, decided by their own content-settings map.
//
// Everything lives on the UI thread.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_REQUEST_PROXY_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_REQUEST_PROXY_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/content_browser_client.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/mojom/url_loader_factory.mojom.h"
#include "url/gurl.h"
#include "url/origin.h"

class HostContentSettingsMap;
class Profile;

namespace welm_adblock {

struct BlockDecision;
class AdblockRequestProxy;

// The engine's request type for the platform's resource type: "main_frame",
// "script", ... or the empty text for types the engine has no name for
// (workers, prefetch, reports).
std::string RequestTypeForResourceType(int resource_type);

// One request made through a proxy: the page's loader towards the page, the
// next factory's client towards the network. Owned by its proxy.
class AdblockInProgressRequest : public network::mojom::URLLoaderClient {
 public:
  AdblockInProgressRequest(
      AdblockRequestProxy* proxy,
      const network::ResourceRequest& request,
      network::mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation);
  AdblockInProgressRequest(const AdblockInProgressRequest&) = delete;
  AdblockInProgressRequest& operator=(const AdblockInProgressRequest&) = delete;
  ~AdblockInProgressRequest() override;

  // The loader handed to the page; destroying it destroys this request.
  std::unique_ptr<network::mojom::URLLoader> CreatePageLoader();
  void Start();

  // From the page's loader.
  void FollowRedirect(const std::vector<std::string>& removed_headers);

  // network::mojom::URLLoaderClient, from the next factory's loader:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override;
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override;
  void OnReceiveData(std::string_view data) override;
  void OnComplete(const network::URLLoaderCompletionStatus& status) override;

 private:
  bool ShouldCheck(const GURL& url) const;
  void OnDecision(BlockDecision decision);
  void ForwardUnchanged();
  void FailBlocked();
  void RespondWithStub(const std::optional<std::string>& redirect);
  void OnRedirectDecision(const net::RedirectInfo& redirect_info,
                          network::mojom::URLResponseHeadPtr head,
                          BlockDecision decision);
  void CompleteWithError(int net_error);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<AdblockRequestProxy> proxy_;
  const network::ResourceRequest request_;
  const std::string request_type_;
  const net::MutableNetworkTrafficAnnotationTag traffic_annotation_;
  // Set while Start runs inside the page's CreateLoaderAndStart, where the page
  // may not be called.
  bool starting_ = false;
  const raw_ptr<network::mojom::URLLoaderClient> client_;
  std::unique_ptr<network::mojom::URLLoader> target_loader_;
  base::WeakPtrFactory<AdblockInProgressRequest> weak_factory_{this};
};

class AdblockRequestProxy : public network::mojom::URLLoaderFactory {
 public:
  using URLLoaderFactoryType =
      content::ContentBrowserClient::URLLoaderFactoryType;

  // The content browser client's hook, for every URL-loader factory about to be
  // made; appends the proxy's layer to `factory_builder` (after the web-request
  // layer, which appends first).
  static void MaybeInstall(Profile* browser_context,
                           URLLoaderFactoryType type,
                           const net::IsolationInfo& isolation_info,
                           network::URLLoaderFactoryBuilder& factory_builder);

  // The number of live proxies of `browser_context`.
  static size_t GetProxyCountForTesting(Profile* browser_context);

  AdblockRequestProxy(scoped_refptr<HostContentSettingsMap> settings_map,
                      std::optional<url::Origin> top_frame_origin,
                      URLLoaderFactoryType type);
  AdblockRequestProxy(const AdblockRequestProxy&) = delete;
  AdblockRequestProxy& operator=(const AdblockRequestProxy&) = delete;
  ~AdblockRequestProxy() override;

  // Connects the proxy to the factory below it; returns the end the platform
  // uses in its place. `on_disconnect` runs once the proxy has neither a
  // platform end nor a live request.
  scoped_refptr<network::SharedURLLoaderFactory> Bind(
      scoped_refptr<network::SharedURLLoaderFactory> next_factory,
      base::OnceClosure on_disconnect);

  // network::mojom::URLLoaderFactory:
  std::unique_ptr<network::mojom::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      network::mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
      override;

  const HostContentSettingsMap* settings_map() const {
    return settings_map_.get();
  }
  const std::optional<url::Origin>& top_frame_origin() const {
    return top_frame_origin_;
  }
  // The top-frame origin's URL, made once for every check of the factory's
  // requests; invalid without an origin or for an opaque one.
  const GURL& top_frame_url() const { return top_frame_url_; }
  URLLoaderFactoryType type() const { return type_; }
  network::SharedURLLoaderFactory* next_factory() const {
    return next_factory_.get();
  }

  void RemoveRequest(AdblockInProgressRequest* request);
  void OnReceiverDisconnect();

 private:
  void MaybeDisconnect();

  SEQUENCE_CHECKER(sequence_checker_);
  const scoped_refptr<HostContentSettingsMap> settings_map_;
  const std::optional<url::Origin> top_frame_origin_;
  const GURL top_frame_url_;
  const URLLoaderFactoryType type_;
  std::map<AdblockInProgressRequest*, std::unique_ptr<AdblockInProgressRequest>>
      requests_;
  scoped_refptr<network::SharedURLLoaderFactory> next_factory_;
  base::OnceClosure on_disconnect_;
  base::WeakPtrFactory<AdblockRequestProxy> weak_factory_{this};
};

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_REQUEST_PROXY_H_
