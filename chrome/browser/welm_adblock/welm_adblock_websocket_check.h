// The ad blocker's check of WebSockets: every socket a frame opens to a ws or
// wss URL is asked of the filter engine with the request type "websocket",
// decided by the outermost frame's site, and not opened when the engine matches
// it. Reached through the content browser client's WebSocket interception
// hooks; everything runs on the UI thread.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_WEBSOCKET_CHECK_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_WEBSOCKET_CHECK_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/global_routing_id.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "net/cookies/site_for_cookies.h"
#include "url/gurl.h"

class Profile;

namespace content {
class RenderFrameHost;
}

namespace welm_adblock {

// Everything the platform hands over to open one socket, kept while the engine
// answers.
struct WebSocketCreation {
  WebSocketCreation();
  WebSocketCreation(WebSocketCreation&&);
  WebSocketCreation& operator=(WebSocketCreation&&);
  ~WebSocketCreation();

  content::GlobalRenderFrameHostId frame_id;
  content::ContentBrowserClient::WebSocketFactory factory;
  GURL url;
  net::SiteForCookies site_for_cookies;
  std::optional<std::string> user_agent;
  mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
      handshake_client;
  mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client;
};

// The extensions' web-request layer as the check sees it: the platform's own
// WebSocket proxying, which keeps its turn after the ad blocker's.
class WebRequestWebSocketLayer {
 public:
  virtual ~WebRequestWebSocketLayer() = default;
  virtual bool MayProxyWebSockets(Profile* browser_context) = 0;
  virtual void ProxyWebSocket(content::RenderFrameHost* frame,
                              WebSocketCreation creation) = 0;

  // Null when the browser has none; the layer outlives its registration.
  static WebRequestWebSocketLayer* Get();
  static void Set(WebRequestWebSocketLayer* layer);
};

// The interception query: true when the ad blocker (or the web-request layer)
// wants the frame's sockets handed to CreateWebSocket.
bool WillInterceptWebSocket(content::RenderFrameHost* frame);

// The creation hook: checks the socket, then opens it, hands it to the
// web-request layer, or drops every pipe so that the page sees a failed
// connection.
void CreateWebSocket(
    content::RenderFrameHost* frame,
    content::ContentBrowserClient::WebSocketFactory factory,
    const GURL& url,
    const net::SiteForCookies& site_for_cookies,
    const std::optional<std::string>& user_agent,
    mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
        handshake_client,
    mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client);

// Runs `done` with true when the socket to `url` opened by `frame` is to be
// blocked; at once when the answer needs no engine.
void CheckWebSocket(content::RenderFrameHost* frame,
                    const GURL& url,
                    base::OnceCallback<void(bool blocked)> done);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_WEBSOCKET_CHECK_H_
