// Stand-in for the platform's ChromeContentBrowserClient: the browser's
// embedder hooks, carrying the calls into the additions that the platform's
// hooks make (request blocking, the WebSocket check, the sign-in redirect
// throttle, the cosmetic-resources and page-translation binders). UI thread.
#ifndef CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
#define CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_

#include <optional>
#include <string>

#include "content/public/browser/content_browser_client.h"

class ChromeContentBrowserClient : public content::ContentBrowserClient {
 public:
  ChromeContentBrowserClient();
  ChromeContentBrowserClient(const ChromeContentBrowserClient&) = delete;
  ChromeContentBrowserClient& operator=(const ChromeContentBrowserClient&) =
      delete;
  ~ChromeContentBrowserClient() override;

  // content::ContentBrowserClient:
  void BrowserURLHandlerCreated(content::BrowserURLHandler* handler) override;
  void WillCreateURLLoaderFactory(
      Profile* browser_context,
      content::RenderFrameHost* frame,
      URLLoaderFactoryType type,
      const net::IsolationInfo& isolation_info,
      network::URLLoaderFactoryBuilder& factory_builder) override;
  bool WillInterceptWebSocket(content::RenderFrameHost* frame) override;
  void CreateWebSocket(
      content::RenderFrameHost* frame,
      WebSocketFactory factory,
      const GURL& url,
      const net::SiteForCookies& site_for_cookies,
      const std::optional<std::string>& user_agent,
      mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
          handshake_client,
      mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client)
      override;
  content::NavigationThrottles CreateThrottlesForNavigation(
      content::NavigationHandle* handle) override;
  void RegisterBrowserInterfaceBindersForFrame(
      content::RenderFrameHost* render_frame_host,
      mojo::BinderMapWithContext<content::RenderFrameHost*>* map) override;
  void RegisterMojoBinderPoliciesForSameOriginPrerendering(
      content::MojoBinderPolicyMap& policy_map) override;
};

#endif  // CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
