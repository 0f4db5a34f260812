// The embedder hooks reach the additions: the request-blocking layer (for
// off-the-record profiles too), the sign-in redirect throttle, the
// cosmetic-resources binder with its prerendering policy, and the renderer's
// frame observer.
#include <string>

#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_test_support.h"
#include "chrome/browser/welm_adblock/welm_adblock_request_proxy.h"
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"
#include "chrome/renderer/chrome_content_renderer_client.h"
#include "chrome/renderer/welm_adblock/adblock_frame_observer.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/renderer/render_frame.h"
#include "gtest/gtest.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "net/base/net_errors.h"
#include "services/network/test/test_url_loader_factory.h"
#include "welm/mojom/page_translate.mojom.h"

namespace {

using FactoryType = content::ContentBrowserClient::URLLoaderFactoryType;

// Uses whether the builder stays empty as the sign of a proxy, so no request has to be sent. The
// frame is null throughout, as the decision does not need one.
TEST(ChromeContentBrowserClientTest, RequestBlockingJoinsPageFactories) {
  welm_adblock::test::BlockingTestEnvironment env;
  ChromeContentBrowserClient client;
  struct Case {
    FactoryType type;
    bool proxied;
  } cases[] = {
      {FactoryType::kNavigation, true},
      {FactoryType::kDocumentSubResource, true},
      {FactoryType::kDownload, false},
      {FactoryType::kDevTools, false},
  };
  for (const Case& c : cases) {
    network::URLLoaderFactoryBuilder builder;
    client.WillCreateURLLoaderFactory(env.profile(), nullptr, c.type,
                                      net::IsolationInfo(), builder);
    // For kDownload, proxied is false, so the builder must be empty; for kNavigation it must not
    // be.
    EXPECT_EQ(builder.empty(), !c.proxied) << static_cast<int>(c.type);
  }
}

// Records only how a request ended; the other callbacks are deliberately empty because the test
// judges by the error code and the network's request count.
class CompletionClient : public network::mojom::URLLoaderClient {
 public:
  void OnReceiveRedirect(const net::RedirectInfo&,
                         network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveData(std::string_view) override {}
  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    error = status.error_code;
  }
  // Starts as pending so that a request that never completes cannot pass for a success, whose code
  // is 0.
  int error = net::ERR_IO_PENDING;
};

// A page's subresource in an incognito profile is checked, and whether its
// site allows ads is the incognito profile's own setting, not its original's.
TEST(ChromeContentBrowserClientTest, OffTheRecordPagesAreDecidedByTheirOwnMap) {
  welm_adblock::test::BlockingTestEnvironment env;
  Profile* const regular = env.profile();
  // The argument asks for the off-the-record profile to be created if there is none yet. The
  // regular profile owns it, hence the raw pointer.
  Profile* const incognito = regular->GetPrimaryOTRProfile(true);
  ASSERT_TRUE(incognito->IsOffTheRecord());
  EXPECT_EQ(incognito->GetOriginalProfile(), regular);
  HostContentSettingsMap* const incognito_map =
      HostContentSettingsMapFactory::GetForProfile(incognito);
  ASSERT_NE(incognito_map, nullptr);
  // The two maps must be distinct objects, or the settings below would land in one place and the
  // cases could not tell the profiles apart.
  EXPECT_NE(incognito_map, env.map());
  // Each site is allowed in one map only: private-allowed in the incognito map here,
  // regular-allowed in the regular one below.
  incognito_map->SetContentSettingDefaultScope(
      GURL("https://private-allowed.example/"), GURL(),
      ContentSettingsType::ADS, CONTENT_SETTING_ALLOW);
  env.AllowSite("https://regular-allowed.example/");

  ChromeContentBrowserClient client;
  network::TestURLLoaderFactory network;
  // The test network can answer the ad request, so a blocked case fails because of the proxy and
  // not for want of a response.
  network.AddResponse("https://ads.example/x.js", "ad");
  // The four cases cross both profiles with both sites. The second shows that incognito does not
  // inherit the regular profile's permission, the third that its own does not leak back.
  struct Case {
    Profile* profile;
    const char* page;
    bool blocked;
  } cases[] = {
      {incognito, "https://private-allowed.example/", false},
      {incognito, "https://regular-allowed.example/", true},
      {regular, "https://private-allowed.example/", true},
      {regular, "https://regular-allowed.example/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        std::string(c.profile->IsOffTheRecord() ? "incognito " : "regular ") +
        c.page);
    // The page's origin is used twice, as the top frame of the isolation info and as the request's
    // initiator, so both name the same site.
    const url::Origin page = url::Origin::Create(GURL(c.page));
    network::URLLoaderFactoryBuilder builder;
    client.WillCreateURLLoaderFactory(
        c.profile, nullptr, FactoryType::kDocumentSubResource,
        net::IsolationInfo::CreateForTopFrame(page), builder);
    ASSERT_FALSE(builder.empty());
    // Finish puts whatever the hook added in front of the test network, so a request reaches the
    // network only if the proxy lets it through.
    auto factory = std::move(builder).Finish(network.GetSafeWeakWrapper());
    network::ResourceRequest request;
    request.url = GURL("https://ads.example/x.js");
    request.request_initiator = page;
    request.resource_type = 3;
    // The network is shared by all cases and its total keeps growing, so each case compares with
    // the count just before its own request.
    const int before = network.total_requests();
    CompletionClient completion;
    auto loader = factory->CreateLoaderAndStart(
        request, &completion, net::MutableNetworkTrafficAnnotationTag());
    // The request is decided and completed by posted tasks, so nothing can be checked before they
    // have run.
    env.task_environment().RunUntilIdle();
    EXPECT_EQ(network.total_requests() > before, !c.blocked);
    // Allowed cases are already proved by the request reaching the network, so the error code is
    // checked only for blocked ones.
    if (c.blocked) {
      EXPECT_EQ(completion.error, net::ERR_BLOCKED_BY_CLIENT);
    }
    // Each profile appears in two cases and the count must be 1 both times, so proxies must not
    // pile up from one case to the next.
    EXPECT_EQ(
        welm_adblock::AdblockRequestProxy::GetProxyCountForTesting(c.profile),
        1u);
  }
}

// Checks the position as well as the presence, since other throttles would have to come after this
// one.
TEST(ChromeContentBrowserClientTest, RedirectThrottleComesFirst) {
  ChromeContentBrowserClient client;
  content::NavigationHandle handle(nullptr, GURL("https://page.test/"));
  content::NavigationThrottles throttles =
      client.CreateThrottlesForNavigation(&handle);
  // An assertion and not an expectation, because calling front() on an empty list is undefined.
  ASSERT_FALSE(throttles.empty());
  EXPECT_STREQ(throttles.front()->GetNameForLogging(),
               "OmbrevanRedirectThrottle");
}

TEST(ChromeContentBrowserClientTest, FrameBindersAndPrerenderingPolicy) {
  ChromeContentBrowserClient client;
  mojo::BinderMapWithContext<content::RenderFrameHost*> map;
  // A null frame is enough, because registering only fills the map and no binder runs in this
  // test.
  client.RegisterBrowserInterfaceBindersForFrame(nullptr, &map);
  EXPECT_TRUE(map.Contains(welm_adblock::mojom::CosmeticResources::Name_));
  EXPECT_TRUE(map.Contains(welm::mojom::PageTranslateHost::Name_));
  EXPECT_TRUE(
      map.Contains(media::mojom::SpeechRecognitionRecognizerClient::Name_));

  content::MojoBinderPolicyMap policies;
  client.RegisterMojoBinderPoliciesForSameOriginPrerendering(policies);
  EXPECT_EQ(policies.GetNonAssociatedMojoBinderPolicy(
                welm_adblock::mojom::CosmeticResources::Name_),
            content::MojoBinderNonAssociatedPolicy::kGrant);
  // The client sets no policy for this interface, so it shows the default, and that kGrant above
  // comes from the client's own entry.
  EXPECT_EQ(policies.GetNonAssociatedMojoBinderPolicy(
                welm::mojom::PageTranslateHost::Name_),
            content::MojoBinderNonAssociatedPolicy::kDefer);
}

// Covers a main frame and a child frame, so an observer given to main frames alone would fail the
// test.
TEST(ChromeContentRendererClientTest, EveryFrameGetsItsObserverForItsLife) {
  base::test::TaskEnvironment task_environment;
  ChromeContentRendererClient client;
  // Set before the frames exist, because their creation is when the client gets to attach
  // observers.
  content::SetContentRendererClient(&client);
  {
    content::RenderFrame frame(nullptr, {}, nullptr);
    // Declared after its parent, so it is destroyed first and never points to a dead parent.
    content::RenderFrame child(&frame, {}, nullptr);
    EXPECT_NE(welm_adblock::AdblockFrameObserver::FromRenderFrame(&frame),
              nullptr);
    EXPECT_NE(welm_adblock::AdblockFrameObserver::FromRenderFrame(&child),
              nullptr);
  }
  // The client is a local object, so the global pointer is cleared before it goes out of scope,
  // and only after both frames are gone.
  content::SetContentRendererClient(nullptr);
  // Under the sanitizers, an observer left behind by a destroyed frame would
  // show as a leak.
}

}  // namespace
