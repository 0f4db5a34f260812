// Per-word latency of XlitModel::Generate with a model of the real size (random
// weights from the fixture generator), on one thread: today's path against the
// path of before (bench/xlit_baseline.cc), the share of each spent in the
// matrix routines, the projections of one decoder step under OpenBLAS, BLIS
// (Debian's, when installed) and the skinny product, and the bytes the loaded
// model holds against its tensor bytes in the file.

#include <cblas.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/captions_benchmark_support.h"
#include "bench/xlit_baseline.h"
#include "benchmark/benchmark.h"
#include "components/omnibox/browser/xlit_blas.h"
#include "components/omnibox/browser/xlit_engine.h"

namespace {

const char* const kWords[] = {"namaste", "dilli",   "bharat", "pyaar",
                              "kitaab",  "khushi",  "mumbai", "sundar",
                              "dost",    "zindagi", "ghar",   "paani"};

using GenerateFunction =
    std::function<std::vector<XlitCandidate>(const XlitModel&,
                                             std::string_view,
                                             std::string_view)>;

std::vector<XlitCandidate> GenerateToday(const XlitModel& model,
                                         std::string_view word,
                                         std::string_view language) {
  return model.Generate(word, language);
}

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

// What the loaded model keeps between calls against the binary16 bytes of its
// tensors in the file.
void AddMemoryCounters(benchmark::State& state, const XlitModel& model) {
  state.counters["held_MB"] = static_cast<double>(model.held_bytes()) / 1e6;
  state.counters["tensor_MB"] = static_cast<double>(model.tensor_bytes()) / 1e6;
  state.counters["held_per_tensor_byte"] =
      static_cast<double>(model.held_bytes()) /
      static_cast<double>(model.tensor_bytes());
}

void RunPerWord(benchmark::State& state, const GenerateFunction& generate) {
  const XlitModel& model = Engine().model();
  size_t words = 0, candidates = 0, symbols = 0, i = 0;
  for (auto _ : state) {
    std::vector<XlitCandidate> result =
        generate(model, kWords[i++ % std::size(kWords)], "hi");
    benchmark::DoNotOptimize(result);
    ++words;
    candidates += result.size();
    symbols += result.empty() ? 0 : result[0].text.size();
  }
  state.counters["d"] = static_cast<double>(model.d());
  state.counters["layers"] = static_cast<double>(model.encoder_layers().size());
  state.counters["T"] = static_cast<double>(model.target_vocab_size());
  state.counters["candidates_per_word"] =
      static_cast<double>(candidates) / static_cast<double>(words);
  state.counters["best_length"] =
      static_cast<double>(symbols) / static_cast<double>(words);
  AddMemoryCounters(state, model);
}

// The same work with every matrix routine timed; blas_share is their time
// over wall time.
void RunBlasShare(benchmark::State& state, const GenerateFunction& generate) {
  const XlitModel& model = Engine().model();
  SetXlitBlasTimingEnabled(true);
  TakeXlitBlasNanoseconds();
  int64_t total_ns = 0;
  size_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<XlitCandidate> result =
        generate(model, kWords[i++ % std::size(kWords)], "hi");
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

void BM_GeneratePerWord(benchmark::State& state) {
  RunPerWord(state, GenerateToday);
}
BENCHMARK(BM_GeneratePerWord)->Unit(benchmark::kMillisecond);

void BM_BaselinePerWord(benchmark::State& state) {
  RunPerWord(state, xlit_baseline::Generate);
}
BENCHMARK(BM_BaselinePerWord)->Unit(benchmark::kMillisecond);

void BM_GenerateBlasShare(benchmark::State& state) {
  RunBlasShare(state, GenerateToday);
}
BENCHMARK(BM_GenerateBlasShare)->Unit(benchmark::kMillisecond);

void BM_BaselineBlasShare(benchmark::State& state) {
  RunBlasShare(state, xlit_baseline::Generate);
}
BENCHMARK(BM_BaselineBlasShare)->Unit(benchmark::kMillisecond);

// The shipped model of the shell's assets directory (data/xlit/) on the same
// words: the time per word a user sees.
void BM_ShippedModelPerWord(benchmark::State& state) {
  static const scoped_refptr<XlitEngine> engine =
      XlitEngine::LoadFromDir(base::FilePath(XLIT_SHIPPED_DIR));
  if (!engine) {
    state.SkipWithError(
        "shipped transliteration pack missing: build xlit_assets");
    return;
  }
  const XlitModel& model = engine->model();
  size_t words = 0, candidates = 0, symbols = 0, i = 0;
  for (auto _ : state) {
    std::vector<XlitCandidate> result =
        GenerateToday(model, kWords[i++ % std::size(kWords)], "hi");
    benchmark::DoNotOptimize(result);
    ++words;
    candidates += result.size();
    symbols += result.empty() ? 0 : result[0].text.size();
  }
  state.counters["d"] = static_cast<double>(model.d());
  state.counters["enc_layers"] =
      static_cast<double>(model.encoder_layers().size());
  state.counters["dec_layers"] =
      static_cast<double>(model.decoder_layers().size());
  state.counters["T"] = static_cast<double>(model.target_vocab_size());
  state.counters["candidates_per_word"] =
      static_cast<double>(candidates) / static_cast<double>(words);
  state.counters["best_length"] =
      static_cast<double>(symbols) / static_cast<double>(words);
  AddMemoryCounters(state, model);
}
BENCHMARK(BM_ShippedModelPerWord)->Unit(benchmark::kMillisecond);

// The projections of one decoder step of the real-size model (every decoder
// layer's six d × d products, fc1 and fc2, and the output projection) for a
// given number of live hypotheses, under each library. The libraries read the
// weights as floats (the benchmark's own copy), the skinny product as the
// model holds them.
struct Projection {
  const float* weight;
  const uint16_t* weight_half;
  const float* bias;
  size_t out;
  size_t in;
};

std::vector<Projection> DecoderStepProjections() {
  const XlitModel& model = Engine().model();
  std::vector<Projection> projections;
  auto add = [&](const XlitLinear& linear) {
    projections.push_back(
        {xlit_baseline::FloatMatrix(model, linear.weight).data(),
         model.half_weights(linear.weight).data(),
         model.weights(linear.bias).data(), linear.out, linear.in});
  };
  for (const XlitDecoderLayer& layer : model.decoder_layers()) {
    for (const XlitLinear* linear :
         {&layer.q_proj, &layer.k_proj, &layer.v_proj, &layer.out_proj,
          &layer.encoder_q_proj, &layer.encoder_out_proj, &layer.fc1,
          &layer.fc2}) {
      add(*linear);
    }
  }
  projections.push_back(
      {xlit_baseline::FloatMatrix(model, model.output_projection()).data(),
       model.half_weights(model.output_projection()).data(), nullptr,
       model.target_vocab_size(), model.d()});
  return projections;
}

using ProductFunction = std::function<
    void(const Projection&, size_t rows, const float* x, float* y)>;

void RunStepProducts(benchmark::State& state,
                     size_t rows,
                     const ProductFunction& product) {
  const std::vector<Projection> projections = DecoderStepProjections();
  std::vector<float> x(rows * 4096, 0.01f);
  std::vector<float> y(rows * 4096);
  for (auto _ : state) {
    for (const Projection& projection : projections) {
      product(projection, rows, x.data(), y.data());
    }
    benchmark::ClobberMemory();
  }
}

// Today's call before: the transposed weight through cblas_sgemm.
void OpenBlasProduct(const Projection& p,
                     size_t rows,
                     const float* x,
                     float* y) {
  cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(rows),
              static_cast<int>(p.out), static_cast<int>(p.in), 1.0f, x,
              static_cast<int>(p.in), p.weight, static_cast<int>(p.in), 0.0f, y,
              static_cast<int>(p.out));
}

// BLIS's typed API, loaded at run time so that its CBLAS symbols never meet
// OpenBLAS's. The weight is read as its transpose through the strides, which
// BLIS's small-matrix path takes without packing.
using BliSgemm = void (*)(int transa,
                          int transb,
                          long m,
                          long n,
                          long k,
                          const float* alpha,
                          const float* a,
                          long rsa,
                          long csa,
                          const float* b,
                          long rsb,
                          long csb,
                          const float* beta,
                          float* c,
                          long rsc,
                          long csc);

BliSgemm LoadBlis() {
  static const BliSgemm sgemm = [] {
    void* library = dlopen("libblis.so.4", RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<BliSgemm>(dlsym(library, "bli_sgemm"))
                   : nullptr;
  }();
  return sgemm;
}

void BlisProduct(const Projection& p, size_t rows, const float* x, float* y) {
  const float one = 1.0f, zero = 0.0f;
  const long in = static_cast<long>(p.in);
  const long out = static_cast<long>(p.out);
  LoadBlis()(/*BLIS_NO_TRANSPOSE=*/0, /*BLIS_NO_TRANSPOSE=*/0,
             static_cast<long>(rows), out, in, &one, x, in, 1, p.weight, 1, in,
             &zero, y, out, 1);
}

void SkinnyProduct(const Projection& p, size_t rows, const float* x, float* y) {
  XlitSkinnyProduct(rows, p.out, p.in, x, p.weight_half, p.bias, y);
}

struct Library {
  const char* name;
  ProductFunction product;
};

const Library kLibraries[] = {{"OpenBLAS", OpenBlasProduct},
                              {"BLIS", BlisProduct},
                              {"Skinny", SkinnyProduct}};
const size_t kRowCounts[] = {1, 4};

std::string StepProductsName(const char* library, size_t rows) {
  return std::string("BM_StepProducts_") + library + "_" +
         std::to_string(rows) + "rows";
}

void RegisterStepProducts() {
  for (const Library& library : kLibraries) {
    for (size_t rows : kRowCounts) {
      benchmark::RegisterBenchmark(
          StepProductsName(library.name, rows).c_str(),
          [library, rows](benchmark::State& state) {
            if (std::string(library.name) == "BLIS" && !LoadBlis()) {
              state.SkipWithError("libblis.so.4 is not installed");
              return;
            }
            RunStepProducts(state, rows, library.product);
          })
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

// Today's candidates against those of before for every benchmark word: the
// same texts in the same order, scores within 1e-5.
bool SameResultsAsBaseline() {
  const XlitModel& model = Engine().model();
  double largest_difference = 0.0;
  for (const char* word : kWords) {
    std::vector<XlitCandidate> today = model.Generate(word, "hi");
    std::vector<XlitCandidate> before =
        xlit_baseline::Generate(model, word, "hi");
    if (today.size() != before.size()) {
      std::fprintf(stderr, "%s: %zu candidates, %zu before\n", word,
                   today.size(), before.size());
      return false;
    }
    for (size_t i = 0; i < today.size(); ++i) {
      if (today[i].text != before[i].text) {
        std::fprintf(stderr, "%s: candidate %zu differs from before\n", word,
                     i);
        return false;
      }
      largest_difference = std::max(largest_difference,
                                    std::abs(today[i].score - before[i].score));
    }
  }
  std::printf(
      "results: the same candidates as before for %zu words, largest score "
      "difference %.2g\n",
      std::size(kWords), largest_difference);
  return largest_difference <= 1e-5;
}

}  // namespace

int main(int argc, char** argv) {
  // The goal is per word on one thread.
  openblas_set_num_threads(1);
  if (!SameResultsAsBaseline()) {
    std::fprintf(stderr, "today's results differ from before\n");
    return 1;
  }
  RegisterStepProducts();
  std::vector<std::pair<std::string, std::string>> ratios = {
      {"BM_GeneratePerWord", "BM_BaselinePerWord"}};
  for (size_t rows : kRowCounts) {
    for (const char* library : {"BLIS", "Skinny"}) {
      ratios.emplace_back(StepProductsName(library, rows),
                          StepProductsName("OpenBLAS", rows));
    }
  }
  return welm_bench::RunWithRatios(argc, argv, ratios);
}
