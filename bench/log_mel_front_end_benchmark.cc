// Cost of the log-mel front end per 10 ms frame, and the share of it spent in
// PFFFT's transform.
#include <random>
#include <vector>

#include "bench/captions_benchmark_support.h"
#include "components/welm_captions/log_mel_front_end.h"
#include "components/welm_captions/model_pack_reader.h"
#include "pffft.h"

namespace {

// 16000 / 160 gives 100 hops of 10 ms, and the extra frame makes 101. kFrames scales the rates
// below, so it has to agree with the number of frames the front end makes for kSamples.
constexpr int kSamples = 16000;  // One second: 101 frames.
constexpr int kFrames = kSamples / 160 + 1;

// The fixed seed makes repeated calls return the same samples, so both benchmarks work on
// identical audio.
std::vector<float> Audio() {
  std::mt19937 random(1);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  std::vector<float> audio(kSamples);
  for (float& sample : audio) {
    sample = noise(random);
  }
  return audio;
}

void BM_LogMelFrontEnd(benchmark::State& state) {
  welm_captions::ModelPackReader reader(
      base::FilePath(WELM_CAPTIONS_FIXTURES_DIR).Append("models"));
  auto front_end = welm_captions::LogMelFrontEnd::Create(reader, {});
  if (!front_end) {
    state.SkipWithError("fixture tables missing");
    return;
  }
  const std::vector<float> audio = Audio();
  int32_t frames = 0;
  int32_t valid = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        front_end->Compute(audio.data(), audio.size(), &frames, &valid));
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  // kIsRate divides the frame count by the elapsed time and kInvert turns that over, which leaves
  // seconds per frame. For example, 10 iterations are 1010 frames, and if they take 1.01 ms the
  // counter holds 1e-6, which the console prints with an SI suffix.
  state.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LogMelFrontEnd);

// The transforms the front end makes for the same second of audio, and nothing
// else.
void BM_PffftTransforms(benchmark::State& state) {
  PFFFT_Setup* setup = pffft_new_setup(512, PFFFT_REAL);
  // PFFFT's SIMD code needs aligned buffers, which a std::vector does not promise, so these come
  // from its own allocator and go back through pffft_aligned_free.
  float* input = static_cast<float*>(pffft_aligned_malloc(512 * sizeof(float)));
  float* output =
      static_cast<float*>(pffft_aligned_malloc(512 * sizeof(float)));
  float* work = static_cast<float*>(pffft_aligned_malloc(512 * sizeof(float)));
  const std::vector<float> audio = Audio();
  for (auto _ : state) {
    for (int t = 0; t < kFrames; ++t) {
      // The modulus of 15488 keeps the whole 512-sample window inside the audio. Frame 96 starts
      // at 15360 and ends at 15872, while frame 97 would start at 15520 and wraps to 32.
      std::copy(audio.begin() + (t * 160) % (kSamples - 512),
                audio.begin() + (t * 160) % (kSamples - 512) + 512, input);
      pffft_transform_ordered(setup, input, output, work, PFFFT_FORWARD);
      benchmark::DoNotOptimize(output[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  pffft_aligned_free(work);
  pffft_aligned_free(output);
  pffft_aligned_free(input);
  pffft_destroy_setup(setup);
}
BENCHMARK(BM_PffftTransforms);

}  // namespace

int main(int argc, char** argv) {
  return welm_bench::RunWithRatios(
      argc, argv, {{"BM_PffftTransforms", "BM_LogMelFrontEnd"}});
}
