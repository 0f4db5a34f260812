/*
 * Connects the browser's embedder hooks to the added features. Each hook hands its arguments on or
 * registers a handler, throttle or binder, and the client keeps no state of its own. Order matters
 * where hooks build chains: the scheme alias precedes the about rewrite, and the redirect throttle
 * starts the list of navigation throttles.
 */
#include "chrome/browser/chrome_content_browser_client.h"

#include "chrome/browser/browser_about_handler.h"
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "content/public/browser/browser_url_handler.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/accessibility/live_caption/live_caption_speech_recognition_host.h"
#include "chrome/browser/welm_adblock/welm_adblock_cosmetic_host.h"
#include "chrome/browser/welm_adblock/welm_adblock_request_proxy.h"
#include "chrome/browser/welm_adblock/welm_adblock_websocket_check.h"
#include "chrome/browser/welm_captions/page_translate_binder.h"
#include "chrome/browser/welm_ombrevan/ombrevan_redirect_throttle.h"
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"

ChromeContentBrowserClient::ChromeContentBrowserClient() = default;
ChromeContentBrowserClient::~ChromeContentBrowserClient() = default;

void ChromeContentBrowserClient::BrowserURLHandlerCreated(
    content::BrowserURLHandler* handler) {
  // Welm: the scheme alias goes before every handler of the platform.
  AddSchemeAliasHandlers(handler);
  handler->AddHandlerPair(&HandleChromeAboutAndChromeSyncRewrite,
                          content::BrowserURLHandler::null_handler());
}

// The frame is not passed on: whether a proxy joins the builder is decided from the profile, the
// factory type and the isolation info. If none joins, the builder is left as it came.
void ChromeContentBrowserClient::WillCreateURLLoaderFactory(
    Profile* browser_context,
    content::RenderFrameHost* frame,
    URLLoaderFactoryType type,
    const net::IsolationInfo& isolation_info,
    network::URLLoaderFactoryBuilder& factory_builder) {
  // The platform's extensions web-request layer would be appended here, first;
  // the stand-in has none.
  welm_adblock::AdblockRequestProxy::MaybeInstall(browser_context, type,
                                                  isolation_info,
                                                  factory_builder);
}

// Pairs with CreateWebSocket below: both go to the same feature, this one to say whether a frame's
// sockets are intercepted, the other to open them.
bool ChromeContentBrowserClient::WillInterceptWebSocket(
    content::RenderFrameHost* frame) {
  return welm_adblock::WillInterceptWebSocket(frame);
}

void ChromeContentBrowserClient::CreateWebSocket(
    content::RenderFrameHost* frame,
    WebSocketFactory factory,
    const GURL& url,
    const net::SiteForCookies& site_for_cookies,
    const std::optional<std::string>& user_agent,
    mojo::PendingRemote<network::mojom::WebSocketHandshakeClient>
        handshake_client,
    mojo::PendingRemote<network::mojom::TrustedHeaderClient> header_client) {
  // The factory callback and both pipe ends are move-only in use and are given away here, so this
  // method must not touch them afterwards.
  welm_adblock::CreateWebSocket(frame, std::move(factory), url,
                                site_for_cookies, user_agent,
                                std::move(handshake_client),
                                std::move(header_client));
}

content::NavigationThrottles
ChromeContentBrowserClient::CreateThrottlesForNavigation(
    content::NavigationHandle* handle) {
  // A new list for each navigation, handed to the caller by value.
  content::NavigationThrottles throttles;
  // The platform's own throttles are not part of the stand-in; the redirect
  // throttle goes in front of them.
  OmbrevanRedirectThrottle::CreateAndAdd(handle, throttles);
  return throttles;
}

void ChromeContentBrowserClient::RegisterBrowserInterfaceBindersForFrame(
    content::RenderFrameHost* render_frame_host,
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map) {
  // Repeating callbacks, because one map entry may have to serve more than one bind request.
  // Entries are keyed by interface, and registering them binds nothing yet.
  map->Add<welm_adblock::mojom::CosmeticResources>(
      base::BindRepeating(&welm_adblock::BindCosmeticResources));
  map->Add<welm::mojom::PageTranslateHost>(
      base::BindRepeating(&welm_captions::BindPageTranslateHost));
  map->Add<media::mojom::SpeechRecognitionRecognizerClient>(
      base::BindRepeating(&captions::LiveCaptionSpeechRecognitionHost::Create));
}

// Interfaces without an entry are deferred during prerendering, as PageTranslateHost is. kGrant
// lets the cosmetic resources bind at once, so hiding does not wait for the page to be shown.
void ChromeContentBrowserClient::
    RegisterMojoBinderPoliciesForSameOriginPrerendering(
        content::MojoBinderPolicyMap& policy_map) {
  // A prerendering page hides its elements as a shown page does.
  policy_map.SetNonAssociatedPolicy<welm_adblock::mojom::CosmeticResources>(
      content::MojoBinderNonAssociatedPolicy::kGrant);
}
