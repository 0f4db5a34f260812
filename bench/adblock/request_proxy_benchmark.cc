// The ad-block request proxy's cost per request against the bare network
// factory: 1,000 loopback requests through each, in one run, interleaved so
// that both meet the same machine load, each to a URL of its own. The main
// case is the kind of request the proxy checks (an image of the page, with its
// initiator): each waits for the engine's answer on the engine's sequence,
// the engine being the built-in filter-list bundle's. Interleaved with those,
// the engine's round trip alone (`ShouldBlock` for the same kind of URL), which
// a checked request cannot do without. Reported: the median and mean time per
// request of each factory and their ratios (proxy / bare, the medians' as
// "ratio"), and the time the proxy adds (the medians' difference) against the
// round trip's median as "added_over_round_trip", whose goal is at most 1.2;
// and, as "wait_cost_us", how much longer a bare load takes right after a
// round trip, which shows how much of the difference is the wait's own
// consequence rather than work of the proxy.
// Page documents, which the proxy forwards at once without asking the engine,
// show what the proxy costs when it does not ask.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/callback.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_service.h"
#include "chrome/browser/welm_adblock/welm_adblock_request_proxy.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/testing_pref_service.h"
#include "net/base/isolation_info.h"
#include "net/base/net_errors.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "test/test_http_server.h"
#include "third_party/blink/public/mojom/loader/resource_load_info.mojom-shared.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

constexpr int kRequests = 1000;
constexpr int kWarmUpRequests = 50;
constexpr size_t kBodyBytes = 1000;
constexpr int kMainFrameResourceType =
    static_cast<int>(blink::mojom::ResourceType::kMainFrame);
constexpr int kImageResourceType =
    static_cast<int>(blink::mojom::ResourceType::kImage);

// Ends the run loop once the load completes; counts what arrived.
class Client : public network::mojom::URLLoaderClient {
 public:
  explicit Client(base::OnceClosure done) : done_(std::move(done)) {}

  void OnReceiveRedirect(const net::RedirectInfo&,
                         network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveData(std::string_view data) override { bytes += data.size(); }
  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    error = status.error_code;
    std::move(done_).Run();
  }

  size_t bytes = 0;
  int error = net::ERR_IO_PENDING;

 private:
  base::OnceClosure done_;
};

struct Setup {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir dir;
  welm::test::TestHttpServer server;
  std::unique_ptr<welm_adblock::WelmAdblockService> service;
  std::unique_ptr<welm_adblock::ScopedBlockingServiceForTesting> override;
  std::unique_ptr<Profile> profile;
  scoped_refptr<network::SharedURLLoaderFactory> bare;
  scoped_refptr<network::SharedURLLoaderFactory> proxied;
  // An image of the page, to the pixel's URL.
  network::ResourceRequest request;
  std::string error;

  Setup() {
    if (!dir.CreateUniqueTempDir()) {
      error = "no temporary directory";
      return;
    }
    welm::test::TestHttpServer::Route route;
    route.path = "/pixel.png";
    route.headers["Content-Type"] = "image/png";
    route.body_size = kBodyBytes;
    server.AddRoute(route);
    if (!server.Start()) {
      error = "the loopback server did not start";
      return;
    }
    service = welm_adblock::WelmAdblockService::CreateForTesting(
        dir.GetPath().AppendASCII("WelmAdblock"),
        base::FilePath(WELM_ADBLOCK_BUILT_IN_ASSETS_DIR));
    override = std::make_unique<welm_adblock::ScopedBlockingServiceForTesting>(
        service.get());
    task_environment.RunUntilIdle();
    if (!service->HasEngine()) {
      error = "no engine from the built-in bundle in " +
              std::string(WELM_ADBLOCK_BUILT_IN_ASSETS_DIR);
      return;
    }
    profile = std::make_unique<Profile>(
        dir.GetPath().AppendASCII("Default"),
        std::make_unique<TestingPrefServiceSimple>(), nullptr);

    bare = base::MakeRefCounted<network::NetworkURLLoaderFactory>();
    // The factory as the content browser client hands it out for a page's
    // subresources.
    const url::Origin page = url::Origin::Create(server.GetURL("/"));
    network::URLLoaderFactoryBuilder builder;
    welm_adblock::AdblockRequestProxy::MaybeInstall(
        profile.get(),
        welm_adblock::AdblockRequestProxy::URLLoaderFactoryType::
            kDocumentSubResource,
        net::IsolationInfo::CreateForTopFrame(page), builder);
    proxied = std::move(builder).Finish(bare);

    request.url = server.GetURL("/pixel.png");
    request.request_initiator = page;
    request.resource_type = kImageResourceType;
  }

  ~Setup() {
    proxied = nullptr;
    bare = nullptr;
    task_environment.RunUntilIdle();
    if (profile) {
      ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile.get());
      profile.reset();
    }
    override.reset();
    service.reset();
    task_environment.RunUntilIdle();
  }

  // One engine round trip for `url`, in microseconds.
  double RoundTrip(const GURL& url) {
    base::RunLoop loop;
    const auto start = std::chrono::steady_clock::now();
    service->ShouldBlock(
        url, *request.request_initiator, "image", "GET",
        base::BindOnce(
            [](base::OnceClosure done, welm_adblock::BlockDecision) {
              std::move(done).Run();
            },
            loop.QuitClosure()));
    loop.Run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
  }

  // One load to its end, in microseconds; negative when it failed.
  double Load(network::SharedURLLoaderFactory& factory,
              const network::ResourceRequest& request) {
    base::RunLoop loop;
    Client client(loop.QuitClosure());
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<network::mojom::URLLoader> loader =
        factory.CreateLoaderAndStart(request, &client,
                                     net::MutableNetworkTrafficAnnotationTag());
    loop.Run();
    const auto end = std::chrono::steady_clock::now();
    loader.reset();
    if (client.error != net::OK || client.bytes != kBodyBytes) {
      return -1;
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
  }
};

Setup* g_setup = nullptr;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) {
    sum += value;
  }
  return sum / static_cast<double>(values.size());
}

// `resource_type`: the requests' type; each goes to a URL of its own.
void RunComparison(benchmark::State& state, int resource_type) {
  Setup& setup = *g_setup;
  if (!setup.error.empty()) {
    state.SkipWithError(setup.error.c_str());
    return;
  }
  network::ResourceRequest request = setup.request;
  request.resource_type = resource_type;
  int next_url = 0;
  auto next_request = [&] {
    request.url =
        setup.server.GetURL("/pixel.png?n=" + std::to_string(++next_url));
  };
  auto load = [&](network::SharedURLLoaderFactory& factory) {
    next_request();
    return setup.Load(factory, request);
  };
  auto round_trip_alone = [&] {
    next_request();
    return setup.RoundTrip(request.url);
  };
  for (auto _ : state) {
    for (int i = 0; i < kWarmUpRequests; ++i) {
      load(*setup.bare);
      load(*setup.proxied);
      round_trip_alone();
    }
    std::vector<double> bare;
    std::vector<double> proxied;
    std::vector<double> round_trip;
    // Bare loads right after a round trip: what waiting as long as a checked
    // request does costs the load that follows (the network thread and the
    // server have slept meanwhile), though nothing of the proxy runs.
    std::vector<double> bare_after_wait;
    bare.reserve(kRequests);
    proxied.reserve(kRequests);
    round_trip.reserve(kRequests);
    bare_after_wait.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
      // Alternating which goes first keeps either from always following the
      // other's connection reuse or wake-ups; each of the two follows a load,
      // as does the round trip.
      const bool bare_first = i % 2 == 0;
      const double first = load(bare_first ? *setup.bare : *setup.proxied);
      const double second = load(bare_first ? *setup.proxied : *setup.bare);
      bare.push_back(bare_first ? first : second);
      proxied.push_back(bare_first ? second : first);
      round_trip.push_back(round_trip_alone());
      round_trip_alone();
      bare_after_wait.push_back(load(*setup.bare));
      if (first < 0 || second < 0 || bare_after_wait.back() < 0) {
        state.SkipWithError("a loopback request failed");
        return;
      }
    }
    const double bare_mean = Mean(bare);
    const double proxied_mean = Mean(proxied);
    const double bare_median = Median(bare);
    const double proxied_median = Median(proxied);
    const double round_trip_median = Median(round_trip);
    const double added = proxied_median - bare_median;
    const double wait_cost = Median(bare_after_wait) - bare_median;
    state.counters["bare_us"] = bare_mean;
    state.counters["proxy_us"] = proxied_mean;
    state.counters["bare_median_us"] = bare_median;
    state.counters["proxy_median_us"] = proxied_median;
    // The medians': on a shared machine a few requests wait for a core far
    // longer than the rest, and those outliers swing the means either way.
    state.counters["ratio"] = proxied_median / bare_median;
    state.counters["mean_ratio"] = proxied_mean / bare_mean;
    state.counters["added_us"] = added;
    state.counters["round_trip_us"] = round_trip_median;
    state.counters["added_over_round_trip"] = added / round_trip_median;
    state.counters["wait_cost_us"] = wait_cost;
    std::printf(
        "%s: proxy / bare over %d loopback requests each: %.3f (median %.1f "
        "us against %.1f us; mean %.1f us against %.1f us, ratio %.3f); "
        "added %.1f us against the engine round trip's %.1f us: %.3f; a bare "
        "load after a round trip takes %.1f us longer\n",
        resource_type == kImageResourceType ? "checked images"
                                            : "unchecked documents",
        kRequests, proxied_median / bare_median, proxied_median, bare_median,
        proxied_mean, bare_mean, proxied_mean / bare_mean, added,
        round_trip_median, added / round_trip_median, wait_cost);
  }
}

void BM_RequestProxyAgainstBareFactory(benchmark::State& state) {
  RunComparison(state, kImageResourceType);
}
BENCHMARK(BM_RequestProxyAgainstBareFactory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_UncheckedDocumentsAgainstBareFactory(benchmark::State& state) {
  RunComparison(state, kMainFrameResourceType);
}
BENCHMARK(BM_UncheckedDocumentsAgainstBareFactory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  Setup setup;
  g_setup = &setup;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_setup = nullptr;
  return 0;
}
