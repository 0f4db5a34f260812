/*
 * Runs loads through the request proxy layered over a fake network and checks which reach that
 * network, which end with an error and which are answered with a stub. The fixture builds a
 * factory for a given type and top frame, and Start hands it a request together with a client that
 * records what comes back. A checked request is held until the engine answers, so nothing is
 * decided before the task environment is run. The verdict is then read from the network's request
 * count and the client's record. The last test uses an environment without an engine, where no
 * such wait happens.
 */
#include "chrome/browser/welm_adblock/welm_adblock_request_proxy.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/test/bind.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_test_support.h"
#include "gtest/gtest.h"
#include "net/base/isolation_info.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/test/test_url_loader_factory.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

using FactoryType = AdblockRequestProxy::URLLoaderFactoryType;

// What the page hears of one load.
class RecordingClient : public network::mojom::URLLoaderClient {
 public:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    redirects.push_back(redirect_info.new_url);
    // The URL is stored before the hook runs, because the hook may call straight back into the
    // loader.
    if (on_redirect)
      on_redirect.Run();
  }
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    response = std::move(head);
    if (on_response)
      std::move(on_response).Run();
  }
  void OnReceiveData(std::string_view data) override { body += data; }
  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    ++completions;
    completion = status;
  }

  // Stays empty when a redirect is stopped by the proxy, since the client then hears only the
  // completion.
  std::vector<GURL> redirects;
  network::mojom::URLResponseHeadPtr response;
  std::string body;
  // Counted apart from the status, so that a second completion would show as 2 and a load dropped
  // in silence as 0.
  int completions = 0;
  std::optional<network::URLLoaderCompletionStatus> completion;
  // Repeating, because one load can pass through several redirects.
  base::RepeatingClosure on_redirect;
  // Used up by the first response. It may destroy the loader that is calling, so nothing may
  // follow it in OnReceiveResponse.
  base::OnceClosure on_response;
};

// Puts a top-frame origin into the request's trusted parameters.
void SetTrustedTopFrame(network::ResourceRequest& request,
                        const url::Origin& origin) {
  // emplace() throws away trusted parameters the request already had, so call this before setting
  // any others.
  request.trusted_params.emplace();
  request.trusted_params->isolation_info =
      net::IsolationInfo::CreateForTopFrame(origin);
}

// env_ is declared before network_ and so outlives it. Factories and loads are locals of the tests
// and are gone before either member is destroyed.
class AdblockRequestProxyTest : public ::testing::Test {
 protected:
  // A factory as the platform would hand it out for the profile: the proxy's
  // layer over the test network.
  scoped_refptr<network::SharedURLLoaderFactory> MakeFactory(
      FactoryType type = FactoryType::kDocumentSubResource,
      std::optional<std::string> top_frame = "https://page.org/") {
    // Without a top frame the isolation info is left empty, which makes the proxy look for a top
    // frame, or failing that an initiator, in each request.
    network::URLLoaderFactoryBuilder builder;
    const net::IsolationInfo isolation =
        top_frame ? net::IsolationInfo::CreateForTopFrame(
                        url::Origin::Create(GURL(*top_frame)))
                  : net::IsolationInfo();
    AdblockRequestProxy::MaybeInstall(env_.profile(), type, isolation, builder);
    return std::move(builder).Finish(network_.GetSafeWeakWrapper());
  }

  // The defaults describe a script (type 3) asked for by page.org. Passing nullopt leaves
  // request_initiator unset, which is not the same as an opaque initiator.
  static network::ResourceRequest Request(
      const std::string& url,
      std::optional<std::string> initiator = "https://page.org/",
      int resource_type = 3) {
    network::ResourceRequest request;
    request.url = GURL(url);
    if (initiator)
      request.request_initiator = url::Origin::Create(GURL(*initiator));
    request.resource_type = resource_type;
    return request;
  }

  // The client sits on the heap because the factory is given its raw address: a Load can then be
  // moved, as Run does into *out, without leaving that pointer dangling.
  struct Load {
    std::unique_ptr<RecordingClient> client =
        std::make_unique<RecordingClient>();
    // Declared after the client so that it is destroyed first and the client is still there while
    // the loader shuts down.
    std::unique_ptr<network::mojom::URLLoader> loader;
  };
  // Only starts the load. The caller must keep the result, because dropping the loader cancels the
  // request, and must run the task environment to see an outcome.
  Load Start(network::SharedURLLoaderFactory& factory,
             const network::ResourceRequest& request) {
    Load load;
    load.loader = factory.CreateLoaderAndStart(
        request, load.client.get(), net::MutableNetworkTrafficAnnotationTag());
    return load;
  }
  // Runs a load to its end; true when it reached the network.
  bool Run(const network::ResourceRequest& request, Load* out = nullptr) {
    auto factory = MakeFactory();
    // The network counts over the whole test, so only the difference tells about this load: with
    // two earlier requests, a forwarded one moves the count from 2 to 3.
    const int before = network_.total_requests();
    Load load = Start(*factory, request);
    env_.task_environment().RunUntilIdle();
    const bool reached = network_.total_requests() > before;
    // Without an out parameter the load is destroyed on return. The factory goes in both cases,
    // which is fine for a load that has already finished.
    if (out)
      *out = std::move(load);
    return reached;
  }

  test::BlockingTestEnvironment env_;
  network::TestURLLoaderFactory network_;
};

TEST(RequestTypeTest, ResourceTypesMapToTheEnginesNames) {
  // Several numbers can share a name, as 4 and 12 both give "image". Numbers without a name, and
  // the out-of-range -1, give an empty string and not "other", which belongs to 6.
  const std::pair<int, const char*> cases[] = {
      {0, "main_frame"}, {1, "sub_frame"}, {2, "stylesheet"}, {3, "script"},
      {4, "image"},      {5, "font"},      {6, "other"},      {7, "object"},
      {8, "media"},      {9, ""},          {10, ""},          {11, ""},
      {12, "image"},     {13, "xhr"},      {14, "ping"},      {15, ""},
      {-1, ""},
  };
  for (const auto& [type, name] : cases)
    EXPECT_EQ(RequestTypeForResourceType(type), name) << type;
}

TEST_F(AdblockRequestProxyTest, RequestsAreBlockedStubbedOrForwarded) {
  // The matched host gets a response too: the case without an initiator needs it to complete, and
  // a request let through by mistake would finish with OK and fail the error check. stub.example
  // gets none, so an OK there can only come from the proxy.
  network_.AddResponse("https://clean.example/x.js", "clean");
  network_.AddResponse("https://ads.example/x.js", "ad");
  network_.AddResponse("data:text/plain,ads.example", "data");
  struct Case {
    const char* name;
    network::ResourceRequest request;
    bool reaches_network;
    int error;
  } cases[] = {
      {"clean request", Request("https://clean.example/x.js"), true, net::OK},
      {"matched request", Request("https://ads.example/x.js"), false,
       net::ERR_BLOCKED_BY_CLIENT},
      {"matched POST",
       [] {
         auto r = Request("https://ads.example/x.js");
         r.method = "POST";
         return r;
       }(),
       false, net::ERR_BLOCKED_BY_CLIENT},
      {"no initiator", Request("https://ads.example/x.js", std::nullopt), true,
       net::OK},
      {"not http", Request("data:text/plain,ads.example"), true, net::OK},
      {"matched with a redirect resource", Request("https://stub.example/a.js"),
       false, net::OK},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load load;
    EXPECT_EQ(Run(c.request, &load), c.reaches_network);
    ASSERT_TRUE(load.client->completion);
    EXPECT_EQ(load.client->completions, 1);
    EXPECT_EQ(load.client->completion->error_code, c.error);
    // Collapsing the element goes with the blocked error alone. A stubbed load ends with OK and
    // must not ask for it, since the page is meant to see a successful script.
    const bool blocked = c.error == net::ERR_BLOCKED_BY_CLIENT;
    EXPECT_EQ(load.client->completion->should_collapse_initiator, blocked);
  }
}

TEST_F(AdblockRequestProxyTest, StubResponseCarriesTheResourceAndItsHeaders) {
  // The run must return false, so all that is checked below was made by the proxy and not by the
  // test network.
  network::ResourceRequest request = Request("https://stub.example/a.js");
  request.headers.SetHeader("Accept", "*/*");
  Load load;
  EXPECT_FALSE(Run(request, &load));
  ASSERT_TRUE(load.client->response);
  EXPECT_EQ(load.client->response->mime_type, "application/javascript");
  EXPECT_EQ(load.client->body, "(function(){})();");
  // The stub body "(function(){})();" is 17 characters long. The head's length and the
  // completion's decoded length must both agree with it.
  EXPECT_EQ(load.client->response->content_length, 17);
  ASSERT_TRUE(load.client->response->headers);
  EXPECT_EQ(load.client->response->headers->response_code(), 200);
  // The wildcard lets a page that loads the script with CORS from another origin accept the stub.
  EXPECT_EQ(load.client->response->headers->GetNormalizedHeader(
                "Access-Control-Allow-Origin"),
            "*");
  EXPECT_EQ(load.client->completion->error_code, net::OK);
  EXPECT_EQ(load.client->completion->decoded_body_length, 17);
}

TEST_F(AdblockRequestProxyTest, RequestIsHeldUntilTheEngineAnswers) {
  network_.AddResponse("https://clean.example/x.js", "clean");
  auto factory = MakeFactory();
  Load load = Start(*factory, Request("https://clean.example/x.js"));
  // Starting the load only puts the question to the engine, which answers on another sequence.
  // Until the loop runs, the network must have seen nothing, even for a URL that will be let
  // through.
  EXPECT_EQ(network_.total_requests(), 0);
  env_.task_environment().RunUntilIdle();
  EXPECT_EQ(network_.total_requests(), 1);
  EXPECT_EQ(load.client->body, "clean");
}

TEST_F(AdblockRequestProxyTest, AllowedSitesAreDecidedByTheTopFrame) {
  env_.AllowSite("https://allowed.example/");
  // The URL is a matched one in each case, so reaching the network means that the site setting let
  // it through. A data: top frame has an opaque origin; it still counts as a top frame, so the
  // proxy must not fall back to the allowed initiator.
  struct Case {
    const char* name;
    std::optional<std::string> top_frame;
    const char* initiator;
    bool reaches_network;
  } cases[] = {
      {"top frame allowed, initiator not", "https://allowed.example/",
       "https://frame.org/", true},
      {"initiator allowed, top frame not", "https://page.org/",
       "https://allowed.example/", false},
      {"no top frame: the initiator decides", std::nullopt,
       "https://allowed.example/", true},
      {"no top frame, initiator not allowed", std::nullopt, "https://page.org/",
       false},
      {"an opaque top frame allows nothing", "data:text/html,frame",
       "https://allowed.example/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The top frame is fixed when the factory is made, so each case needs its own.
    auto factory = MakeFactory(FactoryType::kDocumentSubResource, c.top_frame);
    const int before = network_.total_requests();
    Load load =
        Start(*factory, Request("https://ads.example/x.js", c.initiator));
    env_.task_environment().RunUntilIdle();
    EXPECT_EQ(network_.total_requests() > before, c.reaches_network);
  }

  // The factory keeps its top frame, not the setting: a site allowed after
  // the factory was made is allowed for its next requests.
  auto factory =
      MakeFactory(FactoryType::kDocumentSubResource, "https://later.example/");
  env_.AllowSite("https://later.example/");
  const int before = network_.total_requests();
  // The initiator here is page.org, which is not allowed, so only the top frame later.example can
  // explain a forwarded request.
  Load load = Start(*factory, Request("https://ads.example/x.js"));
  env_.task_environment().RunUntilIdle();
  EXPECT_EQ(network_.total_requests(), before + 1);

  // Allowing by the profile default forwards everything.
  env_.map()->SetDefaultContentSetting(ContentSettingsType::ADS,
                                       CONTENT_SETTING_ALLOW);
  // Run uses the default top frame page.org, which has no entry of its own, so the profile default
  // is what decides.
  EXPECT_TRUE(Run(Request("https://ads.example/x.js")));
}

TEST_F(AdblockRequestProxyTest, TrustedTopFrameDecidesWhenTheFactoryKnowsNone) {
  env_.AllowSite("https://allowed.example/");
  // The initiator is one that is not allowed. If the proxy ignored the trusted parameters, it
  // would fall back to page.org and block.
  network::ResourceRequest request =
      Request("https://ads.example/x.js", "https://page.org/");
  SetTrustedTopFrame(request,
                     url::Origin::Create(GURL("https://allowed.example/")));
  auto no_top_frame =
      MakeFactory(FactoryType::kDocumentSubResource, std::nullopt);
  Load load = Start(*no_top_frame, request);
  env_.task_environment().RunUntilIdle();
  EXPECT_EQ(network_.total_requests(), 1);

  // The factory's own top frame comes first.
  auto blocking_top =
      MakeFactory(FactoryType::kDocumentSubResource, "https://page.org/");
  // The same request, still naming allowed.example in its trusted parameters, is now blocked
  // because this factory knows page.org. The count staying at 1 shows it.
  Load blocked = Start(*blocking_top, request);
  env_.task_environment().RunUntilIdle();
  EXPECT_EQ(network_.total_requests(), 1);
}

TEST_F(AdblockRequestProxyTest, ResourceTypesReachTheEngine) {
  // Hosts are reused with different types to show that the type decides: images.example is blocked
  // for 12, which maps to "image", and let through for 3, which maps to "script". Type 10 maps to
  // an empty name, so it passes on scripts.example where type 3 is blocked.
  struct Case {
    const char* name;
    const char* url;
    int resource_type;
    bool reaches_network;
  } cases[] = {
      {"main frame is never checked", "https://ads.example/", 0, true},
      {"sub frame checked as sub_frame", "https://frames.example/", 1, false},
      {"favicon checked as image", "https://images.example/favicon.ico", 12,
       false},
      {"image type option does not match a script",
       "https://images.example/a.js", 3, true},
      {"worker script checked with no type", "https://scripts.example/w.js", 10,
       true},
      {"script", "https://scripts.example/a.js", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(Request(c.url, "https://page.org/", c.resource_type)),
              c.reaches_network);
  }
}

TEST_F(AdblockRequestProxyTest, RedirectsToMatchedUrlsAreBlocked) {
  // Builds a chain of one 302 hop, which the test network plays to the client side before the
  // final response.
  auto redirect = [](const char* to) {
    net::RedirectInfo info;
    info.status_code = 302;
    info.new_method = "GET";
    info.new_url = GURL(to);
    network::TestURLLoaderFactory::Redirects redirects;
    redirects.emplace_back(
        info,
        network::TestURLLoaderFactory::CreateURLResponseHead(net::HTTP_FOUND));
    return redirects;
  };
  // A redirect to stub.example ends in the blocked error, unlike a direct request to it, which
  // gets the stub. In both blocked cases the client sees no redirect, because the new URL is
  // checked before the client is told.
  struct Case {
    const char* from;
    const char* to;
    int error;
    size_t redirects_seen;
  } cases[] = {
      {"https://clean.example/1", "https://ads.example/x.js",
       net::ERR_BLOCKED_BY_CLIENT, 0},
      {"https://clean.example/2", "https://stub.example/a.js",
       net::ERR_BLOCKED_BY_CLIENT, 0},
      {"https://clean.example/3", "https://clean.example/final", net::OK, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    network_.AddResponse(
        GURL(c.from),
        network::TestURLLoaderFactory::CreateURLResponseHead(net::HTTP_OK),
        "final", network::URLLoaderCompletionStatus(net::OK), redirect(c.to));
    auto factory = MakeFactory();
    Load load = Start(*factory, Request(c.from));
    // Setting the hook after Start is early enough, since the request is still held. The hook
    // calls FollowRedirect from inside the redirect notice, so the proxy has to cope with being
    // re-entered there.
    load.client->on_redirect =
        base::BindLambdaForTesting([&] { load.loader->FollowRedirect({}); });
    env_.task_environment().RunUntilIdle();
    EXPECT_EQ(load.client->redirects.size(), c.redirects_seen);
    ASSERT_TRUE(load.client->completion);
    EXPECT_EQ(load.client->completion->error_code, c.error);
    // A blocked redirect must not leak the prepared "final" response to the client.
    EXPECT_EQ(load.client->response != nullptr, c.error == net::OK);
  }
}

TEST_F(AdblockRequestProxyTest,
       ClosingTheLoaderWhileTheEngineWorksDropsTheRequest) {
  auto factory = MakeFactory();
  Load load = Start(*factory, Request("https://ads.example/x.js"));
  EXPECT_EQ(AdblockRequestProxy::GetProxyCountForTesting(env_.profile()), 1u);
  // The engine has been asked but its answer cannot be handled before the loop runs, so it arrives
  // for a request that no longer exists.
  load.loader.reset();
  env_.task_environment().RunUntilIdle();
  // This URL would otherwise complete with the blocked error, so zero completions show that the
  // late answer was dropped.
  EXPECT_EQ(load.client->completions, 0);
  EXPECT_EQ(network_.total_requests(), 0);
}

TEST_F(AdblockRequestProxyTest,
       PageMayCloseItsLoaderFromWithinTheStubResponse) {
  Load load;
  auto factory = MakeFactory();
  load = Start(*factory, Request("https://stub.example/a.js"));
  // Destroys the loader while the proxy is still inside its call to the client. The proxy must
  // notice this and send no completion afterwards.
  load.client->on_response =
      base::BindLambdaForTesting([&] { load.loader.reset(); });
  env_.task_environment().RunUntilIdle();
  EXPECT_TRUE(load.client->response);
  EXPECT_EQ(load.client->completions, 0);
}

TEST_F(AdblockRequestProxyTest, ProxyLivesWhileItsFactoryOrARequestDoes) {
  auto factory = MakeFactory();
  EXPECT_EQ(AdblockRequestProxy::GetProxyCountForTesting(env_.profile()), 1u);
  Load load = Start(*factory, Request("https://ads.example/x.js"));
  // From here only the held request keeps the proxy alive.
  factory = nullptr;
  EXPECT_EQ(AdblockRequestProxy::GetProxyCountForTesting(env_.profile()), 1u);
  env_.task_environment().RunUntilIdle();
  // The held request found no next factory any more.
  ASSERT_TRUE(load.client->completion);
  // A block needs no further factory, so the load still ends with the ordinary blocked error.
  EXPECT_EQ(load.client->completion->error_code, net::ERR_BLOCKED_BY_CLIENT);
  // The finished request was the last thing holding the proxy, so the count drops to 0 with it.
  load.loader.reset();
  EXPECT_EQ(AdblockRequestProxy::GetProxyCountForTesting(env_.profile()), 0u);

  auto second = MakeFactory();
  Load clean = Start(*second, Request("https://clean.example/held.js"));
  second = nullptr;
  env_.task_environment().RunUntilIdle();
  ASSERT_TRUE(clean.client->completion);
  // This request is not matched and has to be forwarded, but the factory to forward to went away
  // with the last reference. It must fail and not hang.
  EXPECT_EQ(clean.client->completion->error_code, net::ERR_FAILED);
}

TEST_F(AdblockRequestProxyTest, DownloadAndDevToolsFactoriesGetNoProxy) {
  for (FactoryType type : {FactoryType::kDownload, FactoryType::kDevTools}) {
    network::URLLoaderFactoryBuilder builder;
    AdblockRequestProxy::MaybeInstall(env_.profile(), type,
                                      net::IsolationInfo(), builder);
    // An empty builder means that no layer was added, so these loads would go straight to the
    // network factory.
    EXPECT_TRUE(builder.empty());
  }
  EXPECT_EQ(AdblockRequestProxy::GetProxyCountForTesting(env_.profile()), 0u);
}

TEST_F(AdblockRequestProxyTest, ProfileGoingAwayEndsItsProxies) {
  auto factory = MakeFactory();
  Load load = Start(*factory, Request("https://ads.example/x.js"));
  // The request is waiting for the engine when the profile goes. Its client hears nothing at all,
  // not even an error.
  env_.DestroyProfile();
  env_.task_environment().RunUntilIdle();
  EXPECT_EQ(load.client->completions, 0);
  load.loader.reset();
  // The factory reference outlives the profile and can still be called. A load started on it must
  // complete with an error so that its caller is not left waiting.
  Load late = Start(*factory, Request("https://clean.example/x.js"));
  env_.task_environment().RunUntilIdle();
  ASSERT_TRUE(late.client->completion);
  EXPECT_EQ(late.client->completion->error_code, net::ERR_FAILED);
}

TEST(AdblockRequestProxyNoEngineTest, RequestsAreForwardedAtOnce) {
  test::BlockingTestEnvironment env(std::nullopt);
  network::TestURLLoaderFactory network;
  network::URLLoaderFactoryBuilder builder;
  AdblockRequestProxy::MaybeInstall(env.profile(),
                                    FactoryType::kDocumentSubResource,
                                    net::IsolationInfo(), builder);
  auto factory = std::move(builder).Finish(network.GetSafeWeakWrapper());
  RecordingClient client;
  network::ResourceRequest request;
  // A URL that an engine would block is used, so that forwarding can only be due to the missing
  // engine.
  request.url = GURL("https://ads.example/x.js");
  request.request_initiator = url::Origin::Create(GURL("https://page.org/"));
  request.resource_type = 3;
  auto loader = factory->CreateLoaderAndStart(
      request, &client, net::MutableNetworkTrafficAnnotationTag());
  // The task environment is not run before this check: without an engine the request must be
  // passed on inside CreateLoaderAndStart itself.
  EXPECT_EQ(network.total_requests(), 1);
}

}  // namespace
}  // namespace welm_adblock
