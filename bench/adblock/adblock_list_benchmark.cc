// The ad-block engine over a real filter list and request set, through the
// bridge and the service's matching path: compile time, serialised size, load
// time from the cache form, per-request median and p99 (of parsed URLs, as the
// service gets them), and the resident memory of the loaded engine.
// bench/adblock/run.sh fetches the inputs, names them in
// WELM_ADBLOCK_BENCH_LIST and WELM_ADBLOCK_BENCH_REQUESTS, and compares the
// figures with the peer engines'.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adblock_bridge/adblock_bridge.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "nlohmann/json.hpp"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

// Times how the ad-block engine compiles, loads and matches, on a filter list and a request file
// that two environment variables name. GetInputs reads both on first use and shares the result
// with all the benchmarks, each of which calls Skip before Compile, so that an input error ends it
// early. The two match benchmarks make one untimed pass, then time each request separately and
// take percentiles from the sorted times. They differ in where the timed span starts: at parsed
// URLs, or at hosts and party already worked out.
struct BenchRequest {
  std::string url;
  std::string source_url;
  std::string type;
};

struct Inputs {
  std::string error;  // why the benchmark cannot run; empty when it can
  std::vector<uint8_t> list;
  std::vector<BenchRequest> requests;
};

// Binary mode keeps the bytes as they are on disk. `text` is left untouched when the file does not
// open.
bool ReadFile(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

// The lambda runs once, on the first call. Its result is never deleted, so references to it hold
// until the process ends.
const Inputs& GetInputs() {
  static const Inputs* inputs = [] {
    auto* in = new Inputs;
    const char* list_path = std::getenv("WELM_ADBLOCK_BENCH_LIST");
    const char* requests_path = std::getenv("WELM_ADBLOCK_BENCH_REQUESTS");
    std::string list, requests;
    if (!list_path || !requests_path) {
      in->error = "inputs not set; run bench/adblock/run.sh";
    } else if (!ReadFile(list_path, list) ||
               !ReadFile(requests_path, requests)) {
      in->error = "cannot read the list or the requests";
    } else {
      in->list.assign(list.begin(), list.end());
      std::istringstream lines(requests);
      std::string line;
      while (std::getline(lines, line)) {
        // With exceptions turned off, a malformed line gives a discarded value, which is not an
        // object. An empty line therefore counts as a bad request too.
        nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
        if (!r.is_object() || !r.contains("url")) {
          // Requests read before this line stay in the vector, but the error makes Skip stop every
          // benchmark, so a partial set is never measured.
          in->error = "bad request line: " + line;
          break;
        }
        // Only "url" is required; a missing source or type becomes an empty string.
        in->requests.push_back({r.value("url", ""), r.value("sourceUrl", ""),
                                r.value("type", "")});
      }
    }
    return in;
  }();
  return *inputs;
}

// Parses the whole list and builds a new engine on each call, so callers that do not mean to time
// this call it outside their loop.
std::unique_ptr<adblock::Engine> Compile() {
  std::unique_ptr<adblock::FilterSet> set = adblock::new_filter_set();
  adblock::add_filter_list_with_permissions(*set, GetInputs().list, 0);
  return adblock::engine_from_filter_set(std::move(set));
}

// The second field of statm is the resident size in pages; the first is read only to get to it.
// For example, 25600 pages of 4096 bytes give 100. A failed read gives 0.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) /
         (1024.0 * 1024.0);
}

// True means that the caller must return at once, before its timing loop.
bool Skip(benchmark::State& state) {
  if (GetInputs().error.empty())
    return false;
  state.SkipWithError(GetInputs().error.c_str());
  return true;
}

// First, so that the engine's memory is measured in a heap that has not held
// anything larger yet.
void BM_MatchRequest(benchmark::State& state) {
  if (Skip(state))
    return;
  // The compiled engine is a temporary that dies at the end of this statement, so only its
  // serialised bytes are left when memory is measured.
  std::vector<uint8_t> bytes = adblock::serialize(*Compile());
  // Gives freed heap pages back to the system. Otherwise the new engine could settle in pages
  // already counted as resident, and the difference would come out too small.
  malloc_trim(0);
  const double before = ResidentMegabytes();
  std::unique_ptr<adblock::Engine> engine = adblock::new_engine();
  if (!adblock::deserialize(*engine, bytes)) {
    state.SkipWithError("the serialised engine does not load");
    return;
  }
  // `bytes` is alive at both readings, so it cancels out of the difference.
  const double loaded = ResidentMegabytes();
  adblock::set_domain_resolver();

  // The browser hands the service parsed URLs, so parsing is left out.
  struct Parsed {
    GURL url;
    url::Origin initiator;
    std::string type;
  };
  std::vector<Parsed> requests;
  for (const BenchRequest& r : GetInputs().requests) {
    // A request without a source gets a default origin, which is opaque and so matches no site.
    requests.push_back({GURL(r.url),
                        r.source_url.empty()
                            ? url::Origin()
                            : url::Origin::Create(GURL(r.source_url)),
                        r.type});
  }
  auto match = [&](const Parsed& r) {
    return welm_adblock::MatchRequest(*engine, r.url, r.initiator, r.type,
                                      "GET")
        .matched;
  };
  for (const Parsed& r : requests)  // warm-up
    benchmark::DoNotOptimize(match(r));
  // Sized beforehand, so that storing a time allocates nothing between requests.
  std::vector<double> times(requests.size());
  int64_t blocked = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < requests.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      const bool hit = match(requests[i]);
      times[i] = std::chrono::duration<double, std::nano>(
                     std::chrono::steady_clock::now() - start)
                     .count();
      // Counted after the second clock reading, so the addition is outside the timed span; using
      // the result also keeps the match from being optimised away.
      blocked += hit;
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["requests"] = static_cast<double>(requests.size());
  state.counters["blocked"] = static_cast<double>(blocked);
  // With 1000 requests these are the sorted entries 500 and 990.
  state.counters["median_ns"] = times[times.size() / 2];
  state.counters["p99_ns"] = times[times.size() * 99 / 100];
  state.counters["engine_rss_mb"] = loaded - before;
  state.counters["rss_mb"] = ResidentMegabytes();
}
// One iteration already covers every request. More would overwrite the times and add to `blocked`
// again, making it a multiple of the real count.
BENCHMARK(BM_MatchRequest)->Iterations(1)->Unit(benchmark::kMillisecond);

// The engine alone: the hosts and parties are worked out beforehand too.
void BM_MatchPreparsed(benchmark::State& state) {
  if (Skip(state))
    return;
  // Matches on the engine as compiled, without the trip through the serialised form that
  // BM_MatchRequest makes.
  std::unique_ptr<adblock::Engine> engine = Compile();
  adblock::set_domain_resolver();
  struct Prepared {
    std::string url, host, source_host, type;
    bool third_party;
  };
  std::vector<Prepared> prepared;
  for (const BenchRequest& r : GetInputs().requests) {
    const GURL url(r.url);
    const GURL source(r.source_url);
    prepared.push_back({url.spec(), url.host(),
                        source.is_valid() ? source.host() : "", r.type,
                        !source.is_valid() ||
                            !net::registry_controlled_domains::SameDomainOrHost(
                                url, url::Origin::Create(source),
                                net::registry_controlled_domains::
                                    INCLUDE_PRIVATE_REGISTRIES)});
  }
  auto match = [&](const Prepared& p) {
    return adblock::matches(*engine, p.url, p.host, p.source_host, p.type,
                            p.third_party, "GET")
        .matched;
  };
  for (const Prepared& p : prepared)  // warm-up
    benchmark::DoNotOptimize(match(p));
  std::vector<double> times(prepared.size());
  for (auto _ : state) {
    for (size_t i = 0; i < prepared.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(match(prepared[i]));
      times[i] = std::chrono::duration<double, std::nano>(
                     std::chrono::steady_clock::now() - start)
                     .count();
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ns"] = times[times.size() / 2];
  state.counters["p99_ns"] = times[times.size() * 99 / 100];
}
BENCHMARK(BM_MatchPreparsed)->Iterations(1)->Unit(benchmark::kMillisecond);

// Serialising is kept out of the timing, but the engine is destroyed after the timer resumes, so
// its destruction is part of each iteration.
void BM_Compile(benchmark::State& state) {
  if (Skip(state))
    return;
  size_t size = 0;
  for (auto _ : state) {
    std::unique_ptr<adblock::Engine> engine = Compile();
    state.PauseTiming();
    size = adblock::serialize(*engine).size();
    state.ResumeTiming();
  }
  state.counters["serialized_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Compile)->Iterations(3)->Unit(benchmark::kMillisecond);

// The list is compiled and serialised once, before the loop. Each iteration loads the same bytes
// into a new engine, and creating and destroying that engine is timed as well.
void BM_LoadFromCache(benchmark::State& state) {
  if (Skip(state))
    return;
  const std::vector<uint8_t> bytes = adblock::serialize(*Compile());
  for (auto _ : state) {
    std::unique_ptr<adblock::Engine> engine = adblock::new_engine();
    benchmark::DoNotOptimize(adblock::deserialize(*engine, bytes));
  }
}
BENCHMARK(BM_LoadFromCache)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
