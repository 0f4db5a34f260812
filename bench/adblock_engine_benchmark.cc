// Match decisions per second of the ad-block filter engine over a generated
// list of about 50,000 filters, plus its compile and restore times and
// serialised size.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "adblock_engine/adblock_engine.h"

namespace {

// Generates a filter list and a set of requests from a seeded random generator, then times
// matching, compiling and restoring through the engine's C interface. GetFixture builds the data
// once and all the benchmarks share it, so they work on the same list. Compile turns that list
// into an engine which the caller must free.
constexpr int kFilterCount = 50000;
constexpr int kRequestCount = 20000;

const char* const kWords[] = {
    "ads",   "banner", "track", "pixel",  "promo",     "sponsor", "beacon",
    "stats", "metric", "popup", "widget", "analytics", "tag",     "cdn"};
const char* const kTlds[] = {"com", "net", "org", "io", "co.uk", "de", "fr"};
const char* const kTypes[] = {"script",    "image", "xhr", "stylesheet",
                              "sub_frame", "media", "ping"};

// The number follows a word without digits, so different `n` give different hosts, such as
// track17.co.uk for 17.
std::string Host(std::mt19937& rng, int n) {
  return std::string(kWords[rng() % std::size(kWords)]) + std::to_string(n) +
         "." + kTlds[rng() % std::size(kTlds)];
}

struct Fixture {
  std::string list;
  std::vector<std::string> hosts;
  std::vector<std::string> urls;
  std::vector<std::string> sources;
  std::vector<const char*> types;
};

const Fixture& GetFixture() {
  static const Fixture* fixture = [] {
    auto* f = new Fixture;
    std::mt19937 rng(50000);
    // `kind` is 0 to 99, so the thresholds are percentages: 55 plain host rules, 10 host and path
    // rules with options, 10 path patterns, 5 image rules bound to domains, 3 exceptions, 1
    // regular expression and 16 element-hiding rules.
    for (int i = 0; i < kFilterCount; ++i) {
      std::string host = Host(rng, i);
      f->hosts.push_back(host);
      int kind = rng() % 100;
      if (kind < 55) {
        f->list += "||" + host + "^\n";
      } else if (kind < 65) {
        f->list += "||" + host + "/" + kWords[rng() % std::size(kWords)] +
                   "/*$script,third-party\n";
      } else if (kind < 75) {
        f->list += "/" + std::string(kWords[rng() % std::size(kWords)]) + "-" +
                   std::to_string(i) + "/*\n";
      } else if (kind < 80) {
        // For i = 7 this can give -pixel7.gif$image,domain=ads8.com|~tag9.net, which applies on
        // the first domain and not on the second.
        f->list += "-" + std::string(kWords[rng() % std::size(kWords)]) +
                   std::to_string(i) + ".gif$image,domain=" + Host(rng, i + 1) +
                   "|~" + Host(rng, i + 2) + "\n";
      } else if (kind < 83) {
        f->list += "@@||" + host + "/allowed^\n";
      } else if (kind < 84) {
        // Only the label before the first dot is used, so ads12.co.uk contributes ads12 and the
        // pattern accepts other endings. Slashes inside are escaped because a bare slash delimits
        // the expression.
        f->list += "/^https?:\\/\\/" + host.substr(0, host.find('.')) +
                   "\\.[a-z]+\\/x[0-9]+/\n";
      } else {
        f->list += host + "##." + kWords[rng() % std::size(kWords)] + "-box-" +
                   std::to_string(i) + "\n";
      }
    }
    for (int i = 0; i < kRequestCount; ++i) {
      // About a quarter of the requests go to hosts from the list. Not all of those are blocked,
      // since a host may come from a rule of another kind, such as an exception.
      bool listed = rng() % 4 == 0;
      std::string host = listed ? f->hosts[rng() % f->hosts.size()]
                                : "clean" + std::to_string(i) + ".example." +
                                      kTlds[rng() % std::size(kTlds)];
      std::string url =
          "https://" + host + "/" + kWords[rng() % std::size(kWords)] + "/" +
          std::to_string(rng() % 1000) + "/file-" + std::to_string(i) +
          (rng() % 2 ? ".js?v=" + std::to_string(rng() % 100) : ".png");
      f->urls.push_back(url);
      f->sources.push_back("www.site" + std::to_string(rng() % 500) + ".com");
      f->types.push_back(kTypes[rng() % std::size(kTypes)]);
    }
    return f;
  }();
  return *fixture;
}

// Points into `s` without copying, so the string must outlive the view and stay unchanged.
adblock_str S(const std::string& s) {
  return {s.data(), s.size()};
}

adblock_engine* Compile() {
  adblock_filter_set* set = adblock_filter_set_new(false);
  adblock_filter_set_add_list(set, S(GetFixture().list), 0);
  return adblock_engine_from_filter_set(set);
}

void BM_MatchDecisions(benchmark::State& state) {
  const Fixture& f = GetFixture();
  adblock_engine* engine = Compile();
  std::string empty, method = "GET";
  size_t i = 0;
  int64_t blocked = 0;
  for (auto _ : state) {
    // Built for its length only; the request points at the fixture's own characters.
    std::string type = f.types[i];
    adblock_request request{
        S(f.urls[i]), S(empty), S(f.sources[i]), {f.types[i], type.size()},
        -1,           S(method)};
    adblock_match match;
    adblock_engine_match(engine, &request, &match);
    blocked += match.matched;
    adblock_match_clear(&match);
    // Wraps to 0 after the last of the 20000 requests, so longer runs replay the same set.
    i = (i + 1) % f.urls.size();
  }
  // One iteration is one decision, so the item rate is decisions per second.
  state.SetItemsProcessed(state.iterations());
  state.counters["blocked_share"] =
      static_cast<double>(blocked) / static_cast<double>(state.iterations());
  adblock_engine_free(engine);
}
BENCHMARK(BM_MatchDecisions);

void BM_Compile(benchmark::State& state) {
  // Builds the fixture before the loop, so that generating the list is not timed with the first
  // compile.
  GetFixture();
  for (auto _ : state) {
    adblock_engine* engine = Compile();
    benchmark::DoNotOptimize(engine);
    // Inside the loop, so each iteration's time includes freeing the engine.
    adblock_engine_free(engine);
  }
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);

void BM_Deserialize(benchmark::State& state) {
  adblock_engine* engine = Compile();
  uint8_t* data = nullptr;
  size_t size = 0;
  adblock_engine_serialize(engine, &data, &size);
  // The serialised bytes are used after the engine is gone; they are released separately, once the
  // loop has finished reading them.
  adblock_engine_free(engine);
  for (auto _ : state) {
    adblock_engine* restored = adblock_engine_new();
    benchmark::DoNotOptimize(adblock_engine_deserialize(restored, data, size));
    adblock_engine_free(restored);
  }
  state.counters["serialized_bytes"] = static_cast<double>(size);
  adblock_bytes_free(data);
}
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
