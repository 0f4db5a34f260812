// Sentences per second through the page translation pipeline with the fixture
// models: a batch translated on the calling thread alone, and the same batch
// spread over four threads by the parallel batch runner.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/check.h"
#include "base/files/file_path.h"
#include "bench/captions_benchmark_support.h"
#include "components/welm_captions/translation_engine.h"
#include "components/welm_captions/translation_pipelines.h"

namespace {

// 64 is a multiple of the four sentences below, so each appears 16 times in a batch.
constexpr int kBatchSize = 64;

std::vector<std::string> Sentences() {
  const char* kSentences[] = {
      "नमस्ते दुनिया।",
      "नमस्ते दोस्त, नमस्ते दुनिया।",
      "दुनिया दोस्त नमस्ते दुनिया दोस्त नमस्ते दुनिया दोस्त।",
      "दोस्त।",
  };
  std::vector<std::string> texts;
  for (int i = 0; i < kBatchSize; ++i) {
    // Cycling through the list mixes short and long sentences across the batch, so the work
    // differs from one text to the next.
    texts.push_back(kSentences[i % std::size(kSentences)]);
  }
  return texts;
}

std::unique_ptr<welm_captions::TranslationEngine> MakeEngine() {
  std::unique_ptr<welm_captions::TranslationEngine> engine =
      welm_captions::TranslationEngine::Create(
          base::FilePath(WELM_TRANSLATION_MODELS_DIR),
          base::FilePath(WELM_ORT_LIBRARY_PATH), 1);
  // Missing models or a missing runtime end the program here instead of skipping the benchmark, so
  // RunBatch can use the engine without a test.
  CHECK(engine);
  return engine;
}

// The engine and the texts are made once, before timing, and one engine serves all the threads.
// Single and parallel runs differ only in the thread count, so their ratio shows the gain from
// spreading the batch.
void RunBatch(benchmark::State& state, const std::string& target, int threads) {
  std::unique_ptr<welm_captions::TranslationEngine> engine = MakeEngine();
  const std::vector<std::string> texts = Sentences();
  for (auto _ : state) {
    auto results =
        welm_captions::RunInParallel(*engine, texts, "hi", target, threads);
    // Guards against timing a batch that failed outright; only the first result is looked at.
    CHECK(results[0].has_value());
    benchmark::DoNotOptimize(results);
  }
  // Ten iterations are 640 sentences, so if they take 2 s the counter shows 320.
  state.counters["sentences"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatchSize,
                         benchmark::Counter::kIsRate);
}

// Hindi to English: one direction.
void BM_IndicToEnglishSingle(benchmark::State& state) {
  RunBatch(state, "en", 1);
}
void BM_IndicToEnglishParallel(benchmark::State& state) {
  RunBatch(state, "en", 4);
}
// Hindi to Tamil: two directions chained through English.
void BM_IndicToIndicSingle(benchmark::State& state) {
  RunBatch(state, "ta", 1);
}
void BM_IndicToIndicParallel(benchmark::State& state) {
  RunBatch(state, "ta", 4);
}

// Wall-clock time is used because the CPU time of the calling thread leaves out work done on other
// threads, which would flatter the parallel runs.
BENCHMARK(BM_IndicToEnglishSingle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_IndicToEnglishParallel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_IndicToIndicSingle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndicToIndicParallel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Each pair sets the single-threaded run beside the parallel run of the same translation
  // direction.
  return welm_bench::RunWithRatios(
      argc, argv,
      {{"BM_IndicToEnglishSingle", "BM_IndicToEnglishParallel"},
       {"BM_IndicToIndicSingle", "BM_IndicToIndicParallel"}});
}
