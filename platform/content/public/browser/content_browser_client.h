// Stand-in for the platform's content::ContentBrowserClient: the embedder's
// hooks into the content layer: URL-loader-factory and WebSocket interception,
// navigation throttles, the frame binders and the prerendering binder
// policies. The defaults add nothing. Called on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "content/public/browser/mojo_binder_policy_map.h"
#include "content/public/browser/navigation_throttle.h"
#include "mojo/public/cpp/bindings/binder_map.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "net/base/isolation_info.h"
#include "net/cookies/site_for_cookies.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/public/mojom/websocket.mojom.h"
#include "url/gurl.h"

class Profile;

namespace content {

class BrowserURLHandler;
class NavigationHandle;
class RenderFrameHost;

class ContentBrowserClient {
 public:
  // What a URL-loader factory is made for, in the platform's numbering.
  enum class URLLoaderFactoryType {
    kNavigation = 0,
    kDownload = 1,
    kDocumentSubResource = 2,
    kWorkerSubResource = 3,
    kServiceWorkerSubResource = 4,
    kServiceWorkerScript = 5,
    kPrefetch = 6,
    kEarlyHints = 7,
    kDevTools = 8,
  };

  // Opens a WebSocket: URL, additional request headers, the handshake client,
  // an authentication handler and the header client.
  using WebSocketFactory = base::OnceCallback<void(
      const GURL& url,
      std::vector<network::mojom::HttpHeader> additional_headers,
      mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
          handshake_client,
      mojo::PendingRemote<network::mojom::WebSocketAuthenticationHandler>
          auth_handler,
      mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client)>;

  virtual ~ContentBrowserClient() = default;

  // The browser's start-up made the URL handler: the embedder adds its URL
  // rewriters.
  virtual void BrowserURLHandlerCreated(BrowserURLHandler* handler) {}

  // Called for every URL-loader factory about to be made for `browser_context`;
  // interceptors append their layers to `factory_builder`. `frame` is null for
  // factories of no frame.
  virtual void WillCreateURLLoaderFactory(
      Profile* browser_context,
      RenderFrameHost* frame,
      URLLoaderFactoryType type,
      const net::IsolationInfo& isolation_info,
      network::URLLoaderFactoryBuilder& factory_builder) {}

  // True hands the creation of the frame's next WebSocket to CreateWebSocket.
  virtual bool WillInterceptWebSocket(RenderFrameHost* frame) { return false; }

  virtual void CreateWebSocket(
      RenderFrameHost* frame,
      WebSocketFactory factory,
      const GURL& url,
      const net::SiteForCookies& site_for_cookies,
      const std::optional<std::string>& user_agent,
      mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
          handshake_client,
      mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client) {}

  // The throttles of one navigation, in the order they are asked.
  virtual NavigationThrottles CreateThrottlesForNavigation(
      NavigationHandle* handle) {
    return {};
  }

  // The binders of the interfaces a frame's document may ask the browser for.
  virtual void RegisterBrowserInterfaceBindersForFrame(
      RenderFrameHost* render_frame_host,
      mojo::BinderMapWithContext<RenderFrameHost*>* map) {}

  // How a same-origin prerendering page's requests are treated.
  virtual void RegisterMojoBinderPoliciesForSameOriginPrerendering(
      MojoBinderPolicyMap& policy_map) {}
};

// The process's client (none by default). Set once at start-up.
void SetBrowserClient(ContentBrowserClient* client);
ContentBrowserClient* GetBrowserClient();

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
