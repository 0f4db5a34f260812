/*
 * Tests the WebSocket check on frame hosts built directly over a BlockingTestEnvironment. Create
 * plays the platform: it makes the pipes, keeps the page's ends in a Socket and hands the rest to
 * CreateWebSocket. Once the pending tasks have run, a test sees either that the factory ran or
 * that the pipes were closed. Blocked asks CheckWebSocket alone. A web-request layer is registered
 * through a global pointer, so a test that sets one has to clear it again.
 */
#include "chrome/browser/welm_adblock/welm_adblock_websocket_check.h"

#include <memory>
#include <optional>
#include <string>

#include "base/test/bind.h"
#include "base/test/test_future.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_test_support.h"
#include "content/public/browser/render_frame_host.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

using HandshakeClient = network::mojom::WebSocketHandshakeClient;
using HeaderClient = network::mojom::TrustedHeaderClient;

url::Origin OriginOf(const char* url) {
  return url::Origin::Create(GURL(url));
}

// The page's side of one socket creation: whether the factory ran, and whether
// the handshake pipe was dropped unopened.
struct Socket {
  bool opened = false;
  GURL opened_url;
  mojo::PendingReceiver<HandshakeClient> handshake_receiver;
  mojo::PendingReceiver<HeaderClient> header_receiver;
  // The factory's ends are stored to keep the pipes open. If they were dropped inside the factory,
  // an opened socket would look failed.
  mojo::PendingRemote<HandshakeClient> opened_handshake;
  mojo::PendingRemote<HeaderClient> opened_header;

  // Both pipes must have lost their other end; one that is still open means that something holds
  // on to part of the creation.
  bool failed() const {
    return handshake_receiver.internal_pipe()->IsPeerClosed(
               mojo::internal::Pipe::kReceiverSide) &&
           header_receiver.internal_pipe()->IsPeerClosed(
               mojo::internal::Pipe::kReceiverSide);
  }
};

// Stands for a layer that takes over sockets. It keeps each creation whole, so that the pipes stay
// open and the fields can be examined afterwards.
class RecordingWebRequestLayer : public WebRequestWebSocketLayer {
 public:
  bool MayProxyWebSockets(Profile* browser_context) override { return proxies; }
  void ProxyWebSocket(content::RenderFrameHost* frame,
                      WebSocketCreation creation) override {
    // The URL is copied first because the next line moves the creation away.
    proxied.push_back(creation.url);
    creations.push_back(std::move(creation));
  }

  bool proxies = true;
  std::vector<GURL> proxied;
  std::vector<WebSocketCreation> creations;
};

class WebSocketCheckTest : public ::testing::Test {
 protected:
  // The frame and its parent are on different sites, so a test can tell which of the two origins
  // decided.
  WebSocketCheckTest()
      : main_(env_.profile(), {1, 1}, nullptr, OriginOf("https://page.org/")),
        child_(env_.profile(), {1, 2}, &main_, OriginOf("https://frame.org/")) {
  }

  // Hands a socket's creation to the hook, as the platform would after the
  // query said true.
  std::unique_ptr<Socket> Create(content::RenderFrameHost* frame,
                                 const char* url) {
    auto socket = std::make_unique<Socket>();
    mojo::PendingRemote<HandshakeClient> handshake;
    socket->handshake_receiver = handshake.InitWithNewPipeAndPassReceiver();
    mojo::PendingRemote<HeaderClient> header;
    socket->header_receiver = header.InitWithNewPipeAndPassReceiver();
    // The factory writes through this pointer when the answer arrives, after Create has returned.
    // The Socket is on the heap so that its address survives the return, and the caller must keep
    // it until the tasks have run.
    Socket* raw = socket.get();
    CreateWebSocket(
        frame,
        base::BindLambdaForTesting(
            [raw](const GURL& url,
                  std::vector<network::mojom::HttpHeader> headers,
                  mojo::PendingRemote<HandshakeClient> handshake_client,
                  mojo::PendingRemote<
                      network::mojom::WebSocketAuthenticationHandler> auth,
                  mojo::PendingRemote<HeaderClient> header_client) {
              raw->opened = true;
              raw->opened_url = url;
              EXPECT_TRUE(headers.empty());
              EXPECT_FALSE(auth.is_valid());
              raw->opened_handshake = std::move(handshake_client);
              raw->opened_header = std::move(header_client);
            }),
        GURL(url), net::SiteForCookies(), std::string("agent"),
        std::move(handshake), std::move(header));
    return socket;
  }
  bool Blocked(content::RenderFrameHost* frame, const char* url) {
    base::test::TestFuture<bool> blocked;
    CheckWebSocket(frame, GURL(url), blocked.GetCallback());
    return blocked.Get();
  }

  // The order matters: main_ takes its profile from env_, and child_ points to main_.
  test::BlockingTestEnvironment env_;
  content::RenderFrameHost main_;
  content::RenderFrameHost child_;
};

TEST_F(WebSocketCheckTest, SocketsAreCheckedAsWebSocketsOfTheTopLevelSite) {
  // The https row names a host that is blocked for ws and wss, but its scheme is not a
  // WebSocket's, so the answer is false without the engine.
  struct Case {
    const char* url;
    bool blocked;
  } cases[] = {
      {"wss://sockets.example/feed", true},
      {"ws://sockets.example/feed", true},
      {"wss://ads.example/feed", true},
      {"wss://clean.example/feed", false},
      {"https://sockets.example/feed", false},
      {"wss://images.example/feed", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Blocked(&child_, c.url), c.blocked) << c.url;
  }
}

TEST_F(WebSocketCheckTest, BlockedSocketsNeverOpenAndOthersOpenUnchanged) {
  std::unique_ptr<Socket> blocked =
      Create(&child_, "wss://sockets.example/feed");
  std::unique_ptr<Socket> clean = Create(&child_, "wss://clean.example/feed");
  // Until this runs neither socket is settled, because the engine's answer comes back as a task.
  env_.task_environment().RunUntilIdle();
  EXPECT_FALSE(blocked->opened);
  EXPECT_TRUE(blocked->failed());
  EXPECT_TRUE(clean->opened);
  EXPECT_EQ(clean->opened_url, GURL("wss://clean.example/feed"));
  EXPECT_TRUE(clean->opened_handshake.is_valid());
  EXPECT_TRUE(clean->opened_header.is_valid());
  // Shows that failed() can tell the cases apart: the clean socket's pipes are still held by the
  // factory's side.
  EXPECT_FALSE(clean->failed());
}

TEST_F(WebSocketCheckTest, TopLevelSiteWhereAdsAreAllowedIsNotChecked) {
  env_.AllowSite("https://page.org/");
  EXPECT_FALSE(Blocked(&child_, "wss://sockets.example/feed"));
  // The frame's own site does not count.
  env_.map()->SetDefaultContentSetting(ContentSettingsType::ADS,
                                       CONTENT_SETTING_BLOCK);
  // Now the inner frame's site is allowed and the default is to block. The frame below shows
  // frame.org inside other.org and is still blocked, since only the outermost site's setting
  // counts.
  env_.AllowSite("https://frame.org/");
  content::RenderFrameHost blocking_top(env_.profile(), {3, 1}, nullptr,
                                        OriginOf("https://other.org/"));
  content::RenderFrameHost allowed_inner(env_.profile(), {3, 2}, &blocking_top,
                                         OriginOf("https://frame.org/"));
  EXPECT_TRUE(Blocked(&allowed_inner, "wss://sockets.example/feed"));
}

TEST_F(WebSocketCheckTest,
       FramesInsideOuterDocumentsAreDecidedByTheOutermostFrame) {
  env_.AllowSite("https://page.org/");
  content::RenderFrameHost fenced(env_.profile(), {1, 3}, &child_,
                                  OriginOf("https://fenced.org/"));
  // The chain is inner, fenced, child_, main_. The walk ends at main_ on page.org, which is
  // allowed, so the opaque origin of the innermost frame plays no part.
  content::RenderFrameHost inner(env_.profile(), {1, 4}, &fenced,
                                 url::Origin());
  EXPECT_FALSE(Blocked(&inner, "wss://sockets.example/feed"));

  // An opaque outermost origin allows nothing.
  content::RenderFrameHost sandboxed(env_.profile(), {4, 1}, nullptr,
                                     url::Origin());
  // Even with a default of allow, a top frame with an opaque origin is checked and its socket
  // blocked.
  env_.map()->SetDefaultContentSetting(ContentSettingsType::ADS,
                                       CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(Blocked(&sandboxed, "wss://sockets.example/feed"));
}

TEST_F(WebSocketCheckTest, FrameGoneBeforeTheAnswerOpensNothing) {
  auto frame = std::make_unique<content::RenderFrameHost>(
      env_.profile(), content::GlobalRenderFrameHostId(5, 1), nullptr,
      OriginOf("https://page.org/"));
  std::unique_ptr<Socket> socket =
      Create(frame.get(), "wss://clean.example/feed");
  // The frame goes away while the answer is pending. The lookup by id then finds nothing, and even
  // a socket that no rule matches is dropped.
  frame.reset();
  env_.task_environment().RunUntilIdle();
  EXPECT_FALSE(socket->opened);
  EXPECT_TRUE(socket->failed());

  std::unique_ptr<Socket> frameless =
      Create(nullptr, "wss://clean.example/feed");
  // No tasks are run before this check: without a frame the pipes are closed before
  // CreateWebSocket returns.
  EXPECT_FALSE(frameless->opened);
  EXPECT_TRUE(frameless->failed());
}

TEST_F(WebSocketCheckTest, WebRequestLayerGetsAllowedSocketsWhenItProxies) {
  RecordingWebRequestLayer layer;
  WebRequestWebSocketLayer::Set(&layer);
  std::unique_ptr<Socket> clean = Create(&child_, "wss://clean.example/feed");
  std::unique_ptr<Socket> blocked =
      Create(&child_, "wss://sockets.example/feed");
  env_.task_environment().RunUntilIdle();
  // Cleared only after the tasks have run, because the layer is consulted when the answer arrives,
  // and before `layer`, a local, goes out of scope.
  WebRequestWebSocketLayer::Set(nullptr);
  EXPECT_FALSE(clean->opened);
  // One entry for two sockets: the blocked one is dropped before the layer is asked. The clean one
  // belongs to the layer now, so its factory has not run.
  EXPECT_EQ(layer.proxied, std::vector<GURL>{GURL("wss://clean.example/feed")});
  ASSERT_EQ(layer.creations.size(), 1u);
  EXPECT_EQ(layer.creations[0].frame_id, child_.GetGlobalId());
  // The user agent given to CreateWebSocket has to reach the layer, although the plain opening
  // path does not use it.
  EXPECT_EQ(layer.creations[0].user_agent, "agent");
  EXPECT_TRUE(layer.creations[0].handshake_client.is_valid());
  EXPECT_TRUE(blocked->failed());
}

TEST_F(WebSocketCheckTest, InterceptionQuery) {
  EXPECT_FALSE(WillInterceptWebSocket(nullptr));
  // No layer is registered here, so the environment's engine alone makes this true.
  EXPECT_TRUE(WillInterceptWebSocket(&child_));
}

TEST(WebSocketCheckNoEngineTest, PlatformAnswersAndSocketsOpen) {
  // nullopt gives an environment without an engine, which the fixture above does not offer.
  // Interception then depends on the layer alone: false with none, true while it proxies, false
  // once it declines.
  test::BlockingTestEnvironment env(std::nullopt);
  content::RenderFrameHost frame(
      env.profile(), {1, 1}, nullptr,
      url::Origin::Create(GURL("https://page.org/")));
  EXPECT_FALSE(WillInterceptWebSocket(&frame));
  RecordingWebRequestLayer layer;
  WebRequestWebSocketLayer::Set(&layer);
  EXPECT_TRUE(WillInterceptWebSocket(&frame));
  layer.proxies = false;
  EXPECT_FALSE(WillInterceptWebSocket(&frame));
  WebRequestWebSocketLayer::Set(nullptr);

  // Starts as true so that only a reply can make it false. No tasks are run, so the reply has to
  // come before CheckWebSocket returns.
  bool blocked = true;
  CheckWebSocket(&frame, GURL("wss://sockets.example/"),
                 base::BindLambdaForTesting([&](bool b) { blocked = b; }));
  EXPECT_FALSE(blocked);
}

}  // namespace
}  // namespace welm_adblock
