// Stand-in for the platform's content::ContentBrowserClient: the embedder's
// hooks into the content layer. Only the URL-loader-factory and WebSocket
// interception hooks are stood in; the defaults intercept nothing. Called on
// the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "net/base/isolation_info.h"
#include "net/cookies/site_for_cookies.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/public/mojom/websocket.mojom.h"
#include "url/gurl.h"

class Profile;

namespace content {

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
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
