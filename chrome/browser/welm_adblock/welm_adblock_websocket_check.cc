/*
 * Decides whether a WebSocket that a frame asks for is opened. WillInterceptWebSocket tells the
 * platform whether to hand sockets over; CreateWebSocket then packs the arguments into a
 * WebSocketCreation and binds it into the callback of CheckWebSocket. The answer may come after a
 * trip to the engine, so the frame is kept by id and looked up again in OnWebSocketChecked. That
 * function drops the creation, passes it to the web-request layer or runs the factory.
 */
#include "chrome/browser/welm_adblock/welm_adblock_websocket_check.h"

#include <utility>
#include <vector>

#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_service.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "content/public/browser/render_frame_host.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

// Not owned. Whoever registers a layer must call Set(nullptr) before destroying it.
WebRequestWebSocketLayer* g_web_request_layer = nullptr;

void OnWebSocketChecked(WebSocketCreation creation, bool blocked) {
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromID(creation.frame_id);
  // Dropping `creation` releases the factory and every pipe unopened.
  if (!frame || blocked)
    return;
  // Asked again although WillInterceptWebSocket has asked before: the socket may have been
  // intercepted only because an engine exists, with no layer that wants it.
  WebRequestWebSocketLayer* layer = WebRequestWebSocketLayer::Get();
  if (layer && layer->MayProxyWebSockets(frame->GetBrowserContext())) {
    layer->ProxyWebSocket(frame, std::move(creation));
    return;
  }
  // No extra headers and a null authentication handler are passed. The factory signature has no
  // place for site_for_cookies and user_agent, which serve only the layer.
  std::move(creation.factory)
      .Run(
          creation.url, std::vector<network::mojom::HttpHeader>(),
          std::move(creation.handshake_client),
          mojo::PendingRemote<network::mojom::WebSocketAuthenticationHandler>(),
          std::move(creation.header_client));
}

}  // namespace

WebSocketCreation::WebSocketCreation() = default;
WebSocketCreation::WebSocketCreation(WebSocketCreation&&) = default;
WebSocketCreation& WebSocketCreation::operator=(WebSocketCreation&&) = default;
WebSocketCreation::~WebSocketCreation() = default;

// static
WebRequestWebSocketLayer* WebRequestWebSocketLayer::Get() {
  return g_web_request_layer;
}

// static
void WebRequestWebSocketLayer::Set(WebRequestWebSocketLayer* layer) {
  g_web_request_layer = layer;
}

// With an engine loaded this is true for every frame, also where ads are allowed; the site's
// setting is looked at later, in CheckWebSocket.
bool WillInterceptWebSocket(content::RenderFrameHost* frame) {
  if (!frame)
    return false;
  if (GetBlockingService()->HasEngine())
    return true;
  WebRequestWebSocketLayer* layer = WebRequestWebSocketLayer::Get();
  return layer && layer->MayProxyWebSockets(frame->GetBrowserContext());
}

void CreateWebSocket(
    content::RenderFrameHost* frame,
    content::ContentBrowserClient::WebSocketFactory factory,
    const GURL& url,
    const net::SiteForCookies& site_for_cookies,
    const std::optional<std::string>& user_agent,
    mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
        handshake_client,
    mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client) {
  // Returning destroys the factory and both pipes, so the page sees a failed connection.
  if (!frame)
    return;
  WebSocketCreation creation;
  creation.frame_id = frame->GetGlobalId();
  creation.factory = std::move(factory);
  creation.url = url;
  creation.site_for_cookies = site_for_cookies;
  creation.user_agent = user_agent;
  creation.handshake_client = std::move(handshake_client);
  creation.header_client = std::move(header_client);
  // Passes the caller's `url`, not creation.url, because `creation` is moved from within the same
  // call.
  CheckWebSocket(frame, url,
                 base::BindOnce(&OnWebSocketChecked, std::move(creation)));
}

void CheckWebSocket(content::RenderFrameHost* frame,
                    const GURL& url,
                    base::OnceCallback<void(bool blocked)> done) {
  if (!frame || !url.SchemeIsWSOrWSS()) {
    std::move(done).Run(false);
    return;
  }
  // The outermost frame decides, across fenced frames too. Its origin serves both for the setting
  // and as the request's initiator.
  const url::Origin deciding_origin =
      frame->GetOutermostMainFrame()->GetLastCommittedOrigin();
  const HostContentSettingsMap* map =
      HostContentSettingsMapFactory::GetForProfile(frame->GetBrowserContext());
  if (IsAdsAllowedForUrl(map, deciding_origin)) {
    std::move(done).Run(false);
    return;
  }
  GetBlockingService()->ShouldBlock(
      url, deciding_origin, "websocket", "GET",
      base::BindOnce(
          [](base::OnceCallback<void(bool)> done, BlockDecision decision) {
            // A redirect has no meaning for a socket, so a match that carries one blocks like any
            // other.
            std::move(done).Run(decision.matched);
          },
          std::move(done)));
}

}  // namespace welm_adblock
