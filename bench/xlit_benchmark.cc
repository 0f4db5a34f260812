// Per-word latency of XlitModel::Generate with a model of the real size (random
// weights from the fixture generator), on one thread, and the share of that
// time spent inside BLAS.

#include <cblas.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "components/omnibox/browser/xlit_blas.h"
#include "components/omnibox/browser/xlit_engine.h"

namespace {

const char* const kWords[] = {"namaste", "dilli",   "bharat", "pyaar",
                              "kitaab",  "khushi",  "mumbai", "sundar",
                              "dost",    "zindagi", "ghar",   "paani"};

const XlitEngine& Engine() {
  static const scoped_refptr<XlitEngine> engine = [] {
    scoped_refptr<XlitEngine> loaded =
        XlitEngine::LoadFromDir(base::FilePath(XLIT_FIXTURE_DIR)
                                    .AppendASCII("bench")
                                    .AppendASCII("indicxlit"));
    if (!loaded) {
      std::fprintf(stderr,
                   "benchmark model missing: build xlit_bench_fixtures\n");
      std::abort();
    }
    return loaded;
  }();
  return *engine;
}

void ReportShape(benchmark::State& state,
                 size_t words,
                 size_t candidates,
                 size_t symbols) {
  const XlitModel& model = Engine().model();
  state.counters["d"] = static_cast<double>(model.d());
  state.counters["layers"] = static_cast<double>(model.encoder_layers().size());
  state.counters["T"] = static_cast<double>(model.target_vocab_size());
  state.counters["candidates_per_word"] =
      static_cast<double>(candidates) / static_cast<double>(words);
  state.counters["best_length"] =
      static_cast<double>(symbols) / static_cast<double>(words);
}

void BM_GeneratePerWord(benchmark::State& state) {
  const XlitModel& model = Engine().model();
  size_t words = 0, candidates = 0, symbols = 0, i = 0;
  for (auto _ : state) {
    std::vector<XlitCandidate> result =
        model.Generate(kWords[i++ % std::size(kWords)], "hi");
    benchmark::DoNotOptimize(result);
    ++words;
    candidates += result.size();
    symbols += result.empty() ? 0 : result[0].text.size();
  }
  ReportShape(state, words, candidates, symbols);
}
BENCHMARK(BM_GeneratePerWord)->Unit(benchmark::kMillisecond);

// The same work with every BLAS call timed; the counter blas_share is BLAS time
// over wall time.
void BM_GenerateBlasShare(benchmark::State& state) {
  const XlitModel& model = Engine().model();
  SetXlitBlasTimingEnabled(true);
  TakeXlitBlasNanoseconds();
  int64_t total_ns = 0;
  size_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<XlitCandidate> result =
        model.Generate(kWords[i++ % std::size(kWords)], "hi");
    benchmark::DoNotOptimize(result);
    total_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count();
  }
  const int64_t blas_ns = TakeXlitBlasNanoseconds();
  SetXlitBlasTimingEnabled(false);
  state.counters["blas_share"] =
      total_ns ? static_cast<double>(blas_ns) / static_cast<double>(total_ns)
               : 0.0;
}
BENCHMARK(BM_GenerateBlasShare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The goal is per word on one thread.
  openblas_set_num_threads(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
