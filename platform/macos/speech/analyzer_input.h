// Stand-in for the Speech framework's `AnalyzerInput`.
#ifndef MACOS_SPEECH_ANALYZER_INPUT_H_
#define MACOS_SPEECH_ANALYZER_INPUT_H_

#include <memory>
#include <utility>

#include "macos/avfaudio/av_audio_format.h"

namespace speech {

// Carries one audio buffer into the analyzer's input stream. It shares ownership of the buffer
// without copying the samples, and the pointer may be null, which the analyzer rejects as wrong
// input.
class AnalyzerInput {
 public:
  // `AnalyzerInput(buffer:)`.
  explicit AnalyzerInput(std::shared_ptr<avfaudio::AVAudioPCMBuffer> buffer)
      : buffer_(std::move(buffer)) {}

  const std::shared_ptr<avfaudio::AVAudioPCMBuffer>& buffer() const {
    return buffer_;
  }

 private:
  std::shared_ptr<avfaudio::AVAudioPCMBuffer> buffer_;
};

}  // namespace speech

#endif  // MACOS_SPEECH_ANALYZER_INPUT_H_
