// Stand-in for the Speech framework's `SpeechAnalyzer` (macOS 26).
#ifndef MACOS_SPEECH_SPEECH_ANALYZER_H_
#define MACOS_SPEECH_SPEECH_ANALYZER_H_

#include <memory>
#include <optional>
#include <vector>

#include "macos/avfaudio/av_audio_format.h"
#include "macos/speech/analyzer_input.h"
#include "macos/speech/speech_transcriber.h"
#include "macos/swift/async_stream.h"
#include "macos/swift/result.h"

namespace speech {

class SpeechAnalyzer {
 public:
  struct Options {};

  // `SpeechAnalyzer(modules:options:)`.
  SpeechAnalyzer(std::vector<std::shared_ptr<SpeechModule>> modules,
                 std::optional<Options> options);
  SpeechAnalyzer(const SpeechAnalyzer&) = delete;
  SpeechAnalyzer& operator=(const SpeechAnalyzer&) = delete;
  ~SpeechAnalyzer();

  // `await SpeechAnalyzer.bestAvailableAudioFormat(compatibleWith:)`: null when
  // the modules cannot be served (a locale without installed assets, among
  // others).
  static std::shared_ptr<avfaudio::AVAudioFormat> bestAvailableAudioFormat(
      const std::vector<std::shared_ptr<SpeechModule>>& modules);

  // `try await prepareToAnalyze(in:)`.
  swift::Result<void> prepareToAnalyze(
      std::shared_ptr<avfaudio::AVAudioFormat> format);
  // `try await start(inputSequence:)`: returns once the analysis runs; it reads
  // the sequence in the background and feeds the modules' results.
  swift::Result<void> start(swift::AsyncStream<AnalyzerInput> input_sequence);
  // `try await finalizeAndFinishThroughEndOfInput()`: waits until the input
  // sequence has ended and all of it has been analysed; the modules' results
  // then end.
  swift::Result<void> finalizeAndFinishThroughEndOfInput();

 private:
  struct Analysis;
  std::shared_ptr<Analysis> analysis_;
};

}  // namespace speech

#endif  // MACOS_SPEECH_SPEECH_ANALYZER_H_
