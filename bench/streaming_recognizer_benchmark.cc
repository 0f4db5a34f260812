// Recognition per second of audio through the streaming recogniser on the
// fixture models, against the model runs it makes (VAD per 512 samples, encoder
// and decoder per decoded segment) made alone on prepared inputs.
#include <algorithm>
#include <random>
#include <vector>

#include "base/functional/bind.h"
#include "bench/captions_benchmark_support.h"
#include "components/welm_captions/log_mel_front_end.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/speech_segmenter.h"
#include "components/welm_captions/streaming_recognizer.h"

namespace {

using welm_captions::NamedTensor;

// 12 s are 192000 samples: four rounds of the three-second pattern and exactly 375 windows of 512.
constexpr double kSeconds = 12.0;
const base::FilePath kModels =
    base::FilePath(WELM_CAPTIONS_FIXTURES_DIR).Append("models");
const base::FilePath kRuntime(WELM_ORT_LIBRARY_PATH);

// 2 s of loud noise (speech to the fixture VAD), then 1 s of silence, repeated.
std::vector<float> Audio() {
  std::mt19937 random(4);
  std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
  std::vector<float> audio(static_cast<size_t>(kSeconds * 16000));
  for (size_t i = 0; i < audio.size(); ++i) {
    // i / 16000 is the whole second a sample falls in, so seconds 2, 5, 8 and 11 are silent.
    // Sample 32000 is the first zero and 48000 is loud again.
    audio[i] = (i / 16000) % 3 == 2 ? 0.0f : noise(random);
  }
  return audio;
}

void BM_StreamingRecognizer(benchmark::State& state) {
  const std::vector<float> audio = Audio();
  size_t results = 0;
  // The callback holds a bare pointer to results, which is declared first and outlives each
  // recogniser made in the loop.
  auto on_result = base::BindRepeating(
      [](size_t* results, const welm_captions::RecognitionResult&) {
        ++*results;
      },
      base::Unretained(&results));
  // Holds the shared engine, so that each iteration measures a new stream, not
  // a model load.
  auto engine_holder = welm_captions::StreamingRecognizer::Create(
      kModels, kRuntime, welm_captions::RecognizerConfig());
  if (!engine_holder) {
    state.SkipWithError("fixture models missing");
    return;
  }
  for (auto _ : state) {
    // Creating the recogniser, and destroying it below, happen with the clock stopped, so only
    // Feed and Finish are timed.
    state.PauseTiming();
    auto recognizer = welm_captions::StreamingRecognizer::Create(
        kModels, kRuntime, welm_captions::RecognizerConfig());
    state.ResumeTiming();
    // Feeds 1600 samples at a time, 100 ms of audio, which makes 120 calls for 12 s. The std::min
    // keeps the last call inside the vector if kSeconds stops being a multiple of 100 ms.
    for (size_t i = 0; i < audio.size(); i += 1600) {
      recognizer->Feed(&audio[i], std::min<size_t>(1600, audio.size() - i), 1,
                       16000, on_result);
    }
    // Timed together with the feeding, so the work of closing the stream counts towards the cost
    // of the audio.
    recognizer->Finish(on_result);
    state.PauseTiming();
    recognizer.reset();
    state.ResumeTiming();
  }
  // results adds up over all iterations, so the division gives the callbacks per stream.
  state.counters["results"] = static_cast<double>(results) / state.iterations();
  // Seconds of audio handled per second of running: a 12 s stream that takes 0.5 s reports 24.
  state.counters["times_real_time"] = benchmark::Counter(
      state.iterations() * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamingRecognizer)->Unit(benchmark::kMillisecond);

// Everything that is not a model run, from the features to the choice of segments, is prepared
// before the loop. The loop then only replays the stored inputs through the three sessions.
void BM_BareModelRuns(benchmark::State& state) {
  auto runtime = welm_captions::OrtRuntime::Load(kRuntime);
  welm_captions::ModelPackReader reader(kModels);
  auto front_end = welm_captions::LogMelFrontEnd::Create(reader, {});
  auto vad =
      runtime ? runtime->OpenSession(reader, "silero_vad.onnx", 1) : nullptr;
  auto encoder =
      runtime ? runtime->OpenSession(reader, "encoder.int8.onnx", 2) : nullptr;
  auto decoder =
      runtime ? runtime->OpenSession(reader, "ctc_decoder.onnx", 2) : nullptr;
  if (!front_end || !vad || !encoder || !decoder) {
    state.SkipWithError("fixture models missing");
    return;
  }
  const std::vector<float> audio = Audio();
  // The recogniser's schedule, found outside the timing: the fixture VAD's
  // probability is the window's peak, and every draft and final decodes its
  // segment.
  std::vector<std::vector<NamedTensor>> vad_inputs;
  std::vector<std::vector<NamedTensor>> encoder_inputs;
  welm_captions::SpeechSegmenter segmenter(0.8, 5.0, false);
  std::vector<float> context(64, 0.0f);
  // end is the exclusive end of a window, so it starts at 512 and may equal audio.size(). A tail
  // shorter than 512 samples would be dropped.
  for (size_t end = 512; end <= audio.size(); end += 512) {
    std::vector<NamedTensor> inputs(3);
    // The first input starts as a copy of the 64 context samples and grows by the window to the
    // 576 its shape states. The state is zero for each window instead of being carried over, which
    // lets all inputs be built ahead of the runs.
    inputs[0] = {"input", {1, 576}, context, {}};
    inputs[0].float_values.insert(inputs[0].float_values.end(),
                                  audio.begin() + end - 512,
                                  audio.begin() + end);
    inputs[1] = {"state", {2, 1, 128}, std::vector<float>(256, 0.0f), {}};
    inputs[2] = {"sr", {}, {}, {16000}};
    // Must follow the copy into inputs[0], or the window would be preceded by its own tail.
    context.assign(audio.begin() + end - 64, audio.begin() + end);
    vad_inputs.push_back(std::move(inputs));
    float peak = 0;
    for (size_t i = end - 512; i < end; ++i) {
      peak = std::max(peak, std::abs(audio[i]));
    }
    // Time is given as the end of the window in seconds: the first push is at 512 / 16000 = 0.032.
    welm_captions::SegmentEvent event =
        segmenter.Push(end / 16000.0, std::min(peak, 1.0f));
    if (event.kind == welm_captions::SegmentEvent::kNone) {
      continue;
    }
    const size_t first = static_cast<size_t>(event.start * 16000);
    // The segment's end is held to the audio heard so far, so no decode uses samples later than
    // the current window.
    const size_t last = std::min(static_cast<size_t>(event.end * 16000), end);
    // Segments under 4000 samples, a quarter of a second, are not decoded. Adding to first, rather
    // than subtracting it from last, avoids unsigned wrap-around if last is the smaller.
    if (last < first + 4000) {
      continue;
    }
    int32_t frames = 0;
    int32_t valid = 0;
    std::vector<NamedTensor> encoder_input(2);
    encoder_input[0].name = "audio_signal";
    encoder_input[0].float_values =
        front_end->Compute(&audio[first], last - first, &frames, &valid);
    // Compute fills in frames and valid, so the shape here and the length below can only be set
    // after it.
    encoder_input[0].shape = {1, 80, frames};
    encoder_input[1] = {"length", {1}, {}, {valid}};
    encoder_inputs.push_back(std::move(encoder_input));
  }
  std::vector<NamedTensor> outputs;
  for (auto _ : state) {
    for (const std::vector<NamedTensor>& inputs : vad_inputs) {
      vad->Run(inputs, {"output", "stateN"}, outputs);
    }
    for (const std::vector<NamedTensor>& inputs : encoder_inputs) {
      encoder->Run(inputs, {"outputs"}, outputs);
      std::vector<NamedTensor> decoder_inputs;
      // Moves the encoder's result into the decoder's input, so no tensor copy is added to the
      // timed loop. It is renamed because the decoder knows the same tensor as encoder_output.
      // outputs[0] is left moved-from until the decoder's Run writes outputs again.
      decoder_inputs.push_back(std::move(outputs[0]));
      decoder_inputs[0].name = "encoder_output";
      decoder->Run(decoder_inputs, {"logprobs"}, outputs);
    }
  }
  // The number of encoder and decoder pairs in one iteration, fixed by the schedule above.
  state.counters["decodes"] = static_cast<double>(encoder_inputs.size());
}
BENCHMARK(BM_BareModelRuns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return welm_bench::RunWithRatios(
      argc, argv, {{"BM_StreamingRecognizer", "BM_BareModelRuns"}});
}
