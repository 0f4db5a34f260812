// One streaming recognition session of the system's speech analyzer for one
// locale: sets the analyzer up in the background, keeps the samples that arrive
// meanwhile, converts audio to the analyzer's format and streams it in, and
// reports drafts, finals and a failure through the caller's callbacks.
//
// Shared ownership, as a Swift class is retained by its closures: the caller's
// reference (from start to stop), the setup, results and stop tasks and the
// blocks on `queue_`. `converter_`, `target_`, `pending_`, `reported_failure_`
// and `stopping_` are touched only on `queue_`; `setup_` is set before the
// setup runs, `reader_` by the setup, and stop reads both once the setup ended.
#ifndef SPEECH_LIBRARY_TRANSCRIBER_H_
#define SPEECH_LIBRARY_TRANSCRIBER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "macos/avfaudio/av_audio_converter.h"
#include "macos/avfaudio/av_audio_format.h"
#include "macos/dispatch/dispatch_queue.h"
#include "macos/speech/analyzer_input.h"
#include "macos/speech/speech_analyzer.h"
#include "macos/speech/speech_transcriber.h"
#include "macos/swift/async_stream.h"
#include "macos/swift/task.h"

namespace welm_apple {

class Transcriber : public std::enable_shared_from_this<Transcriber> {
 public:
  using ResultCallback = void (*)(void* ctx,
                                  int32_t is_final,
                                  const char* text);
  using FailedCallback = void (*)(void* ctx, int32_t code);
  using DoneCallback = void (*)(void* ctx);

  // Failure codes passed to `failed`.
  static constexpr int32_t kSetupFailed = 1;
  static constexpr int32_t kResultsFailed = 2;

  // Starts the setup and returns at once, with the caller's reference.
  static std::shared_ptr<Transcriber> Create(const std::string& locale,
                                             void* ctx,
                                             ResultCallback result,
                                             FailedCallback failed);

  Transcriber(const Transcriber&) = delete;
  Transcriber& operator=(const Transcriber&) = delete;
  ~Transcriber();

  // Takes the library's own copy of the caller's samples; returns at once.
  void Append(std::vector<float> samples);

  // Ends the session in a background task that owns `self` (the caller's
  // reference): waits for the setup, ends the input, lets the last results
  // through and calls `done`.
  static void Stop(std::shared_ptr<Transcriber> self, DoneCallback done);

 private:
  using InputStream =
      std::pair<swift::AsyncStream<speech::AnalyzerInput>,
                swift::AsyncStream<speech::AnalyzerInput>::Continuation>;

  Transcriber(const std::string& locale,
              void* ctx,
              ResultCallback result,
              FailedCallback failed,
              InputStream stream);

  // The setup task.
  void Prepare();
  // The results task.
  void ReadResults();
  // On `queue_`.
  void Feed(std::vector<float> samples);
  void Fail(int32_t code);

  const uintptr_t context_;
  const ResultCallback result_;
  const FailedCallback failed_;
  dispatch::DispatchQueue queue_;
  const swift::AsyncStream<speech::AnalyzerInput> stream_;
  const swift::AsyncStream<speech::AnalyzerInput>::Continuation input_;
  const std::shared_ptr<speech::SpeechTranscriber> module_;
  speech::SpeechAnalyzer analyzer_;
  const std::shared_ptr<avfaudio::AVAudioFormat> source_;
  std::shared_ptr<avfaudio::AVAudioConverter> converter_;
  std::shared_ptr<avfaudio::AVAudioFormat> target_;
  std::vector<float> pending_;
  std::optional<swift::Task> setup_;
  std::optional<swift::Task> reader_;
  bool reported_failure_ = false;
  bool stopping_ = false;
};

}  // namespace welm_apple

#endif  // SPEECH_LIBRARY_TRANSCRIBER_H_
