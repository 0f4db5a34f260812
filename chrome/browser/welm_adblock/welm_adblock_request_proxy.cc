/*
 * Builds the blocking layer and runs requests through it. MaybeInstall appends a step that hands a
 * new proxy to the profile's holder, which binds it to the next factory and returns a
 * ProxyReceiverEnd. A load through that end becomes an AdblockInProgressRequest, which stands
 * between the page's client and the next factory's loader: it decides first, then relays events in
 * both directions. Ownership runs from profile to holder to proxy to request, while the objects
 * given outside hold weak pointers back. A request therefore ends with its page loader, and a
 * proxy ends once its end and its last request are gone.
 */
#include "chrome/browser/welm_adblock/welm_adblock_request_proxy.h"

#include <utility>

#include "adblock_bridge/adblock_stub_response.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_service.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "net/base/isolation_info.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/failing_url_loader.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/public/mojom/url_response_head.mojom.h"
#include "third_party/blink/public/mojom/loader/resource_load_info.mojom-shared.h"

namespace welm_adblock {
namespace {

using blink::mojom::ResourceType;

// The platform's end of a proxy: every reference the platform holds is one
// receiver.
class ProxyReceiverEnd : public network::SharedURLLoaderFactory {
 public:
  explicit ProxyReceiverEnd(base::WeakPtr<AdblockRequestProxy> proxy)
      : proxy_(std::move(proxy)) {}

  std::unique_ptr<network::mojom::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      network::mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
      override {
    // The profile may be destroyed while the platform still holds this end. The holder then takes
    // the proxy with it, and later loads fail instead of reaching freed memory.
    if (!proxy_)
      return network::CreateFailingURLLoader(client, net::ERR_FAILED);
    return proxy_->CreateLoaderAndStart(request, client, traffic_annotation);
  }

 private:
  // Runs when the last reference is released, which is how the proxy learns that no new requests
  // can arrive. The call may destroy the proxy, so nothing here touches it afterwards.
  ~ProxyReceiverEnd() override {
    if (proxy_)
      proxy_->OnReceiverDisconnect();
  }

  base::WeakPtr<AdblockRequestProxy> proxy_;
};

// The page's loader of one request.
class PageLoader : public network::mojom::URLLoader {
 public:
  PageLoader(base::WeakPtr<AdblockInProgressRequest> request,
             AdblockRequestProxy* proxy)
      : request_(std::move(request)), proxy_(proxy) {}
  // Destroying the loader is how the page cancels or finishes a request. The weak pointer is
  // tested first because the proxy and its requests may already have gone with the profile; in
  // that case `proxy_` dangles and must not be used. RemoveRequest may destroy the proxy as well.
  ~PageLoader() override {
    if (request_)
      proxy_->RemoveRequest(request_.get());
  }

  void FollowRedirect(
      const std::vector<std::string>& removed_headers) override {
    if (request_)
      request_->FollowRedirect(removed_headers);
  }

 private:
  base::WeakPtr<AdblockInProgressRequest> request_;
  // Valid while `request_` is: the proxy owns the request.
  const raw_ptr<AdblockRequestProxy> proxy_;
};

}  // namespace

// Owns the proxies of one browser context as the context's user data, and is
// destroyed with it, and every proxy and request with it.
class AdblockProxyHolder : public base::SupportsUserData::Data {
 public:
  static AdblockProxyHolder* GetOrCreate(Profile* browser_context) {
    AdblockProxyHolder* holder = Get(browser_context);
    if (!holder) {
      auto owned = std::make_unique<AdblockProxyHolder>();
      holder = owned.get();
      browser_context->SetUserData(&kUserDataKey, std::move(owned));
    }
    return holder;
  }
  static AdblockProxyHolder* Get(Profile* browser_context) {
    return static_cast<AdblockProxyHolder*>(
        browser_context->GetUserData(&kUserDataKey));
  }

  AdblockProxyHolder() = default;
  ~AdblockProxyHolder() override = default;

  // Takes ownership before binding, so that the disconnect callback finds an entry to erase. The
  // raw pointer is read before the move and serves as the map key. The callback holds the holder
  // weakly, so it does nothing once the holder is being destroyed.
  scoped_refptr<network::SharedURLLoaderFactory> Insert(
      std::unique_ptr<AdblockRequestProxy> proxy,
      scoped_refptr<network::SharedURLLoaderFactory> next_factory) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    AdblockRequestProxy* raw = proxy.get();
    proxies_.emplace(raw, std::move(proxy));
    return raw->Bind(std::move(next_factory),
                     base::BindOnce(&AdblockProxyHolder::RemoveProxy,
                                    weak_factory_.GetWeakPtr(), raw));
  }
  size_t size() const { return proxies_.size(); }
  base::WeakPtr<AdblockProxyHolder> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

 private:
  // The address of this member is the user-data key; its value plays no part.
  static constexpr char kUserDataKey = 0;

  // Reached from the proxy's own MaybeDisconnect, so the proxy is deleted while that method is
  // still on the stack.
  void RemoveProxy(AdblockRequestProxy* proxy) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    proxies_.erase(proxy);
  }

  SEQUENCE_CHECKER(sequence_checker_);
  std::map<AdblockRequestProxy*, std::unique_ptr<AdblockRequestProxy>> proxies_;
  // Declared last so that it is destroyed first: weak pointers to the holder are already invalid
  // when `proxies_` is torn down.
  base::WeakPtrFactory<AdblockProxyHolder> weak_factory_{this};
};

// A value without a case falls through to the empty string. Such a request is still checked, since
// ShouldCheck looks at the resource type just to exclude main frames; the engine then receives an
// empty type.
std::string RequestTypeForResourceType(int resource_type) {
  switch (static_cast<ResourceType>(resource_type)) {
    case ResourceType::kMainFrame:
      return "main_frame";
    case ResourceType::kSubFrame:
      return "sub_frame";
    case ResourceType::kStylesheet:
      return "stylesheet";
    case ResourceType::kScript:
      return "script";
    case ResourceType::kImage:
    // Favicons share the image type, so image rules apply to them too.
    case ResourceType::kFavicon:
      return "image";
    case ResourceType::kFontResource:
      return "font";
    case ResourceType::kSubResource:
      return "other";
    case ResourceType::kObject:
      return "object";
    case ResourceType::kMedia:
      return "media";
    case ResourceType::kXhr:
      return "xhr";
    case ResourceType::kPing:
      return "ping";
  }
  return "";
}

// AdblockInProgressRequest
// ------------------------------------------------------------------------

AdblockInProgressRequest::AdblockInProgressRequest(
    AdblockRequestProxy* proxy,
    const network::ResourceRequest& request,
    network::mojom::URLLoaderClient* client,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
    : proxy_(proxy),
      request_(request),
      request_type_(RequestTypeForResourceType(request.resource_type)),
      traffic_annotation_(traffic_annotation),
      client_(client) {}

AdblockInProgressRequest::~AdblockInProgressRequest() = default;

std::unique_ptr<network::mojom::URLLoader>
AdblockInProgressRequest::CreatePageLoader() {
  return std::make_unique<PageLoader>(weak_factory_.GetWeakPtr(), proxy_);
}

void AdblockInProgressRequest::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // ShouldBlock may answer inside the call, and either branch may lead to this request being
  // destroyed. The local weak pointer shows afterwards whether `starting_` can still be written.
  base::WeakPtr<AdblockInProgressRequest> weak = weak_factory_.GetWeakPtr();
  starting_ = true;
  if (!ShouldCheck(request_.url)) {
    ForwardUnchanged();
  } else {
    GetBlockingService()->ShouldBlock(
        request_.url, *request_.request_initiator, request_type_,
        request_.method,
        base::BindOnce(&AdblockInProgressRequest::OnDecision, weak));
  }
  if (weak)
    starting_ = false;
}

// Start and OnReceiveRedirect dereference the initiator without a test of their own, relying on
// this method returning false when there is none.
bool AdblockInProgressRequest::ShouldCheck(const GURL& url) const {
  if (!url.SchemeIsHTTPOrHTTPS() || !request_.request_initiator)
    return false;
  if (request_.resource_type == static_cast<int>(ResourceType::kMainFrame)) {
    return false;
  }
  // A factory made for a known top frame uses that one site for all its requests. An opaque origin
  // still takes this branch, with an empty URL.
  if (proxy_->top_frame_origin()) {
    return !IsAdsAllowedForOriginUrl(proxy_->settings_map(),
                                     proxy_->top_frame_url());
  }
  // Without a factory origin the site is chosen per request: the top frame from the trusted
  // parameters, else the initiator. For example, a script requested by a frame of site B inside a
  // page of site A is decided by A's setting when the isolation info names A, and by B's when it
  // names none.
  std::optional<url::Origin> deciding_origin;
  if (request_.trusted_params)
    deciding_origin = request_.trusted_params->isolation_info.top_frame_origin();
  if (!deciding_origin)
    deciding_origin = request_.request_initiator;
  return !IsAdsAllowedForUrl(proxy_->settings_map(), deciding_origin);
}

void AdblockInProgressRequest::OnDecision(BlockDecision decision) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An unmatched request is forwarded at once, even during Start, because forwarding does not
  // itself call the page.
  if (!decision.matched) {
    ForwardUnchanged();
    return;
  }
  // The posted task enters this method again with `starting_` cleared, and so goes on to the
  // answer below. If the page drops its loader in between, the weak pointer cancels the task.
  if (starting_) {
    // The page may not hear of its request before CreateLoaderAndStart has
    // returned.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&AdblockInProgressRequest::OnDecision,
                       weak_factory_.GetWeakPtr(), std::move(decision)));
    return;
  }
  if (decision.redirect)
    RespondWithStub(decision.redirect);
  else
    FailBlocked();
}

void AdblockInProgressRequest::ForwardUnchanged() {
  network::SharedURLLoaderFactory* next = proxy_->next_factory();
  // The proxy releases its next factory when the platform's end goes away, so a decision that
  // arrives after that finds null here and the request ends with ERR_FAILED.
  if (!next) {
    CompleteWithError(net::ERR_FAILED);
    return;
  }
  // This object is the client of the new loader, so it receives the network's events and passes
  // them on. The loader is kept because destroying it closes the network side.
  target_loader_ =
      next->CreateLoaderAndStart(request_, this, traffic_annotation_);
}

void AdblockInProgressRequest::CompleteWithError(int net_error) {
  if (starting_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&AdblockInProgressRequest::CompleteWithError,
                                  weak_factory_.GetWeakPtr(), net_error));
    return;
  }
  // The client may destroy the page loader from inside OnComplete, and this request with it, so no
  // member may be used after the call. The same holds for the other places that complete or relay
  // to the client.
  client_->OnComplete(network::URLLoaderCompletionStatus(net_error));
}

void AdblockInProgressRequest::FailBlocked() {
  network::URLLoaderCompletionStatus status(net::ERR_BLOCKED_BY_CLIENT);
  // The page may collapse the element that made the request.
  status.should_collapse_initiator = true;
  status.completion_time = base::TimeTicks::Now();
  client_->OnComplete(status);
}

void AdblockInProgressRequest::RespondWithStub(
    const std::optional<std::string>& redirect) {
  auto head = std::make_unique<network::mojom::URLResponseHead>();
  std::string body;
  adblock::BuildStubResponse(redirect, request_, *head, body);
  // The lengths are taken from the finished body, so the head and the completion status agree: a
  // 20-byte stub reports 20 in all four length fields.
  head->content_length = static_cast<int64_t>(body.size());

  // Each call to the client may destroy this request. `weak` is tested after the response and
  // after the data, before `client_` is read again; `head` and `body` are locals and do not depend
  // on the request.
  base::WeakPtr<AdblockInProgressRequest> weak = weak_factory_.GetWeakPtr();
  client_->OnReceiveResponse(std::move(head));
  if (!weak)
    return;
  // An empty stub sends no data call; the page sees the response followed directly by completion.
  if (!body.empty()) {
    client_->OnReceiveData(body);
    if (!weak)
      return;
  }
  network::URLLoaderCompletionStatus status(net::OK);
  status.decoded_body_length = static_cast<int64_t>(body.size());
  status.encoded_data_length = static_cast<int64_t>(body.size());
  status.encoded_body_length = static_cast<int64_t>(body.size());
  status.completion_time = base::TimeTicks::Now();
  client_->OnComplete(status);
}

void AdblockInProgressRequest::FollowRedirect(
    const std::vector<std::string>& removed_headers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // There is no network loader for a request that was answered locally or blocked, so a follow
  // call does nothing then.
  if (target_loader_)
    target_loader_->FollowRedirect(removed_headers);
}

void AdblockInProgressRequest::OnReceiveRedirect(
    const net::RedirectInfo& redirect_info,
    network::mojom::URLResponseHeadPtr head) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The new URL is judged afresh, with the original initiator and request type. A redirect that
  // needs no check, such as one to a scheme other than http or https, goes straight to the page.
  if (!ShouldCheck(redirect_info.new_url)) {
    client_->OnReceiveRedirect(redirect_info, std::move(head));
    return;
  }
  // The page does not hear of the redirect until the engine answers, so it cannot follow it early.
  // The callback carries the redirect info and the head meanwhile, and is dropped if the request
  // is destroyed.
  GetBlockingService()->ShouldBlock(
      redirect_info.new_url, *request_.request_initiator, request_type_,
      redirect_info.new_method,
      base::BindOnce(&AdblockInProgressRequest::OnRedirectDecision,
                     weak_factory_.GetWeakPtr(), redirect_info,
                     std::move(head)));
}

void AdblockInProgressRequest::OnRedirectDecision(
    const net::RedirectInfo& redirect_info,
    network::mojom::URLResponseHeadPtr head,
    BlockDecision decision) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A redirect resource is no answer to a redirect: the page asked for another
  // URL.
  if (decision.matched) {
    // Closes the network side before the page is told, so that no later event from that loader
    // follows the completion. It must come before FailBlocked, which may destroy this request.
    target_loader_.reset();
    FailBlocked();
    return;
  }
  client_->OnReceiveRedirect(redirect_info, std::move(head));
}

void AdblockInProgressRequest::OnReceiveResponse(
    network::mojom::URLResponseHeadPtr head) {
  client_->OnReceiveResponse(std::move(head));
}

void AdblockInProgressRequest::OnReceiveData(std::string_view data) {
  client_->OnReceiveData(data);
}

void AdblockInProgressRequest::OnComplete(
    const network::URLLoaderCompletionStatus& status) {
  client_->OnComplete(status);
}

// AdblockRequestProxy
// -----------------------------------------------------------------------------

// static
void AdblockRequestProxy::MaybeInstall(
    Profile* browser_context,
    URLLoaderFactoryType type,
    const net::IsolationInfo& isolation_info,
    network::URLLoaderFactoryBuilder& factory_builder) {
  if (type == URLLoaderFactoryType::kDownload ||
      type == URLLoaderFactoryType::kDevTools)
    return;
  if (!browser_context)
    return;
  AdblockProxyHolder* holder = AdblockProxyHolder::GetOrCreate(browser_context);
  scoped_refptr<HostContentSettingsMap> map(
      HostContentSettingsMapFactory::GetForProfile(browser_context));
  auto proxy = std::make_unique<AdblockRequestProxy>(
      std::move(map), isolation_info.top_frame_origin(), type);
  // The proxy travels inside the callback until the builder runs it. If the callback is discarded,
  // or the holder is gone when it runs, the proxy is destroyed without having been bound.
  factory_builder.Append(base::BindOnce(
      [](base::WeakPtr<AdblockProxyHolder> holder,
         std::unique_ptr<AdblockRequestProxy> proxy,
         scoped_refptr<network::SharedURLLoaderFactory> next)
          -> scoped_refptr<network::SharedURLLoaderFactory> {
        // The context went away before the platform finished the factory.
        if (!holder)
          return next;
        return holder->Insert(std::move(proxy), std::move(next));
      },
      holder->GetWeakPtr(), std::move(proxy)));
}

// static
size_t AdblockRequestProxy::GetProxyCountForTesting(Profile* browser_context) {
  // Uses Get rather than GetOrCreate, so that counting does not attach a holder to a profile that
  // has none. A null profile counts as zero.
  AdblockProxyHolder* holder =
      browser_context ? AdblockProxyHolder::Get(browser_context) : nullptr;
  return holder ? holder->size() : 0;
}

// `top_frame_url_` is computed from the member, not from the parameter, which has been moved from
// by then. This relies on `top_frame_origin_` being declared before it.
AdblockRequestProxy::AdblockRequestProxy(
    scoped_refptr<HostContentSettingsMap> settings_map,
    std::optional<url::Origin> top_frame_origin,
    URLLoaderFactoryType type)
    : settings_map_(std::move(settings_map)),
      top_frame_origin_(std::move(top_frame_origin)),
      top_frame_url_(top_frame_origin_ && !top_frame_origin_->opaque()
                         ? top_frame_origin_->GetURL()
                         : GURL()),
      type_(type) {}

AdblockRequestProxy::~AdblockRequestProxy() = default;

// Must run before the first request, since forwarding needs `next_factory_`. The returned end
// holds the proxy weakly; further references to it share the one end, so its destruction marks the
// last one going away.
scoped_refptr<network::SharedURLLoaderFactory> AdblockRequestProxy::Bind(
    scoped_refptr<network::SharedURLLoaderFactory> next_factory,
    base::OnceClosure on_disconnect) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  next_factory_ = std::move(next_factory);
  on_disconnect_ = std::move(on_disconnect);
  return base::MakeRefCounted<ProxyReceiverEnd>(weak_factory_.GetWeakPtr());
}

std::unique_ptr<network::mojom::URLLoader>
AdblockRequestProxy::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    network::mojom::URLLoaderClient* client,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto owned = std::make_unique<AdblockInProgressRequest>(this, request, client,
                                                          traffic_annotation);
  AdblockInProgressRequest* raw = owned.get();
  requests_.emplace(raw, std::move(owned));
  // The page loader is made before Start, because Start may lead to the request's destruction and
  // `raw` is not used after it.
  std::unique_ptr<network::mojom::URLLoader> page_loader =
      raw->CreatePageLoader();
  raw->Start();
  return page_loader;
}

// The erase deletes the request. MaybeDisconnect may then delete the proxy, so it has to stay the
// last step.
void AdblockRequestProxy::RemoveRequest(AdblockInProgressRequest* request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  requests_.erase(request);
  MaybeDisconnect();
}

void AdblockRequestProxy::OnReceiverDisconnect() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A null `next_factory_` also marks that the platform's end is gone. Requests still in the map
  // keep the proxy alive until RemoveRequest takes out the last one.
  next_factory_ = nullptr;
  MaybeDisconnect();
}

// Called after either condition changes, so the order in which the end and the requests go away
// does not matter. Running the callback as an rvalue consumes it, so it cannot run twice.
void AdblockRequestProxy::MaybeDisconnect() {
  // Runs last: it destroys this proxy.
  if (!next_factory_ && requests_.empty() && on_disconnect_)
    std::move(on_disconnect_).Run();
}

}  // namespace welm_adblock
