// Voice activity detection per 512-sample chunk through SileroVad, against a
// bare loop of ONNX Runtime Run calls on the same real model: the ratio is the
// binding's overhead.
#include <filesystem>
#include <random>
#include <vector>

#include "bench/captions_benchmark_support.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/silero_vad.h"

namespace {

// Chunk i starts at sample i * 512, the layout both benchmarks index into. The seed is fixed, so
// they see the same noise.
std::vector<float> Chunks(int count) {
  std::mt19937 random(2);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  std::vector<float> audio(count * 512);
  for (float& sample : audio) {
    sample = noise(random);
  }
  return audio;
}

// Gives the model file the name silero_vad.onnx in a directory of its own, because
// SileroVad::Create is handed a directory and the bare benchmark opens that name in it.
// Overwriting lets the function be called again, by the other benchmark or a later run. This
// overload of copy_file throws if the source cannot be read.
base::FilePath ModelsDirectory() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / "welm_silero_vad_benchmark";
  std::filesystem::create_directories(directory);
  std::filesystem::copy_file(WELM_SILERO_VAD_MODEL_PATH,
                             directory / "silero_vad.onnx",
                             std::filesystem::copy_options::overwrite_existing);
  return base::FilePath(directory.string());
}

// 64 chunks are 32768 samples, about two seconds at 16 kHz, which the loops cycle through.
constexpr int kChunks = 64;

void BM_SileroVad(benchmark::State& state) {
  auto runtime =
      welm_captions::OrtRuntime::Load(base::FilePath(WELM_ORT_LIBRARY_PATH));
  // A runtime that failed to load leaves vad null too, so the one check below covers both
  // failures.
  auto vad = runtime
                 ? welm_captions::SileroVad::Create(*runtime, ModelsDirectory())
                 : nullptr;
  if (!vad) {
    state.SkipWithError("runtime or model missing");
    return;
  }
  const std::vector<float> audio = Chunks(kChunks);
  int chunk = 0;
  for (auto _ : state) {
    // The index wraps after the last chunk: chunk 63 starts at 32256 and ends at 32768, the end of
    // the audio, and call 65 starts again at 0.
    benchmark::DoNotOptimize(vad->Process(&audio[(chunk++ % kChunks) * 512]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SileroVad);

// What any caller of the runtime must do per chunk: tensors over its buffers,
// one Run, the state carried over.
void BM_BareOrtRun(benchmark::State& state) {
  auto runtime =
      welm_captions::OrtRuntime::Load(base::FilePath(WELM_ORT_LIBRARY_PATH));
  if (!runtime) {
    state.SkipWithError("runtime missing");
    return;
  }
  // The table is reached through runtime, a local that lives until the function returns and so
  // outlasts the Release calls at the end.
  const OrtApi* api = runtime->api();
  const std::string model = ModelsDirectory().Append("silero_vad.onnx").value();
  OrtEnv* env = nullptr;
  OrtSessionOptions* options = nullptr;
  OrtSession* raw = nullptr;
  OrtMemoryInfo* memory = nullptr;
  // The || chain stops at the first failing call, so no later call sees a handle that was not
  // made. The order matters: the options must exist before they are set, and both they and the
  // environment must be ready before CreateSession reads them.
  if (!welm_captions::CheckStatus(
          api, api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "bench", &env)) ||
      !welm_captions::CheckStatus(api, api->CreateSessionOptions(&options)) ||
      !welm_captions::CheckStatus(api, api->SetIntraOpNumThreads(options, 1)) ||
      !welm_captions::CheckStatus(api, api->SetInterOpNumThreads(options, 1)) ||
      !welm_captions::CheckStatus(api, api->SetSessionGraphOptimizationLevel(
                                           options, ORT_ENABLE_ALL)) ||
      !welm_captions::CheckStatus(
          api, api->CreateSession(env, model.c_str(), options, &raw)) ||
      !welm_captions::CheckStatus(
          api, api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault,
                                        &memory))) {
    state.SkipWithError("session not made");
    return;
  }
  const std::vector<float> audio = Chunks(kChunks);
  // The model takes 576 samples: the last 64 of the chunk before, then the 512 new ones. The zeros
  // stand for the context of the first chunk.
  std::vector<float> input(576, 0.0f);
  // 256 floats fill the state shape 2 x 1 x 128, and start at zero like a fresh stream.
  std::vector<float> recurrent(256, 0.0f);
  int64_t rate = 16000;
  const int64_t input_shape[] = {1, 576};
  const int64_t state_shape[] = {2, 1, 128};
  const char* input_names[] = {"input", "state", "sr"};
  const char* output_names[] = {"output", "stateN"};
  int chunk = 0;
  for (auto _ : state) {
    const float* window = &audio[(chunk++ % kChunks) * 512];
    std::copy(window, window + 512, input.begin() + 64);
    // Null output slots tell Run to allocate the output tensors itself, and the caller then has to
    // release them.
    OrtValue* inputs[3] = {};
    OrtValue* outputs[2] = {};
    float* probability = nullptr;
    float* next = nullptr;
    using welm_captions::CheckStatus;
    // The input tensors wrap these buffers without copying, so input, recurrent and rate must stay
    // alive and unmoved through Run. Sizes are in bytes: 576 floats are 2304. The sample rate is a
    // scalar, hence a null shape of rank 0 over the 8 bytes of one int64_t.
    if (!CheckStatus(api,
                     api->CreateTensorWithDataAsOrtValue(
                         memory, input.data(), input.size() * 4, input_shape, 2,
                         ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &inputs[0])) ||
        !CheckStatus(
            api,
            api->CreateTensorWithDataAsOrtValue(
                memory, recurrent.data(), recurrent.size() * 4, state_shape, 3,
                ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &inputs[1])) ||
        !CheckStatus(api,
                     api->CreateTensorWithDataAsOrtValue(
                         memory, &rate, 8, nullptr, 0,
                         ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64, &inputs[2])) ||
        !CheckStatus(api, api->Run(raw, nullptr, input_names, inputs, 3,
                                   output_names, 2, outputs)) ||
        !CheckStatus(api,
                     api->GetTensorMutableData(
                         outputs[0], reinterpret_cast<void**>(&probability))) ||
        !CheckStatus(api, api->GetTensorMutableData(
                              outputs[1], reinterpret_cast<void**>(&next)))) {
      state.SkipWithError("run failed");
      // SkipWithError does not leave the loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(*probability);
    // The new state lives in memory owned by outputs[1], so it is copied before the release below.
    // Copying into recurrent feeds the next Run, whose tensor is laid over that same vector.
    std::copy(next, next + 256, recurrent.begin());
    // Samples 448 to 511 become the first 64 of the next input. This comes after Run, because the
    // input tensor still reads this buffer until then.
    std::copy(window + 448, window + 512, input.begin());
    // Frees only the tensor wrappers; the vectors under them belong to this function and are used
    // again in the next iteration.
    for (OrtValue* value : inputs) {
      api->ReleaseValue(value);
    }
    for (OrtValue* value : outputs) {
      api->ReleaseValue(value);
    }
  }
  state.SetItemsProcessed(state.iterations());
  // The session goes before the environment it was created in.
  api->ReleaseMemoryInfo(memory);
  api->ReleaseSession(raw);
  api->ReleaseSessionOptions(options);
  api->ReleaseEnv(env);
}
BENCHMARK(BM_BareOrtRun);

}  // namespace

int main(int argc, char** argv) {
  return welm_bench::RunWithRatios(argc, argv,
                                   {{"BM_SileroVad", "BM_BareOrtRun"}});
}
