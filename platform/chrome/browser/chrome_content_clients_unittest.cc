// The embedder hooks reach the additions: the request-blocking layer, the
// sign-in redirect throttle, the cosmetic-resources binder with its
// prerendering policy, and the renderer's frame observer.
#include <string>

#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_test_support.h"
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"
#include "chrome/renderer/chrome_content_renderer_client.h"
#include "chrome/renderer/welm_adblock/adblock_frame_observer.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/renderer/render_frame.h"
#include "gtest/gtest.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "welm/mojom/page_translate.mojom.h"

namespace {

using FactoryType = content::ContentBrowserClient::URLLoaderFactoryType;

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
    EXPECT_EQ(builder.empty(), !c.proxied) << static_cast<int>(c.type);
  }
}

TEST(ChromeContentBrowserClientTest, RedirectThrottleComesFirst) {
  ChromeContentBrowserClient client;
  content::NavigationHandle handle(nullptr, GURL("https://page.test/"));
  content::NavigationThrottles throttles =
      client.CreateThrottlesForNavigation(&handle);
  ASSERT_FALSE(throttles.empty());
  EXPECT_STREQ(throttles.front()->GetNameForLogging(),
               "OmbrevanRedirectThrottle");
}

TEST(ChromeContentBrowserClientTest, FrameBindersAndPrerenderingPolicy) {
  ChromeContentBrowserClient client;
  mojo::BinderMapWithContext<content::RenderFrameHost*> map;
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
  EXPECT_EQ(policies.GetNonAssociatedMojoBinderPolicy(
                welm::mojom::PageTranslateHost::Name_),
            content::MojoBinderNonAssociatedPolicy::kDefer);
}

TEST(ChromeContentRendererClientTest, EveryFrameGetsItsObserverForItsLife) {
  base::test::TaskEnvironment task_environment;
  ChromeContentRendererClient client;
  content::SetContentRendererClient(&client);
  {
    content::RenderFrame frame(nullptr, {}, nullptr);
    content::RenderFrame child(&frame, {}, nullptr);
    EXPECT_NE(welm_adblock::AdblockFrameObserver::FromRenderFrame(&frame),
              nullptr);
    EXPECT_NE(welm_adblock::AdblockFrameObserver::FromRenderFrame(&child),
              nullptr);
  }
  content::SetContentRendererClient(nullptr);
  // Under the sanitizers, an observer left behind by a destroyed frame would
  // show as a leak.
}

}  // namespace
