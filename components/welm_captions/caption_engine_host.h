// The per-recogniser engine object of the speech utility process. It follows
// the caption language request and routes a tab's audio to spoken-language
// identification, to the own recogniser for Hindi, Tamil and Bengali, or to the
// browser's tap for the operating system's languages, and reports through five
// callbacks. Owned by a WelmCaptionRecognizer, which constructs, uses and
// destroys it on a sequenced runner of its own; it has no mojo objects.
#ifndef COMPONENTS_WELM_CAPTIONS_CAPTION_ENGINE_HOST_H_
#define COMPONENTS_WELM_CAPTIONS_CAPTION_ENGINE_HOST_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "components/welm_captions/resample_to_16k_mono.h"
#include "components/welm_captions/streaming_recognizer.h"

namespace welm_captions {

class SpeechLanguageDetector;
struct LanguageDecision;

// Whether `request` is a caption language request the engine serves: "none",
// "auto", "auto:" with an optional code, or a language of the own recogniser
// or of the operating system's speech with an optional region after "-".
bool IsValidCaptionLanguageRequest(std::string_view request);

class CaptionEngineHost {
 public:
  enum class State : int32_t {
    kIdentifying = 0,
    kRecognising = 1,
    kTapping = 2,
    kIdle = 3,
    kFailed = 4,
  };

  using ResultCallback = StreamingRecognizer::ResultCallback;
  using LanguageCallback =
      base::RepeatingCallback<void(const std::string& language)>;
  using TapAudioCallback =
      base::RepeatingCallback<void(const std::string& language,
                                   const std::vector<float>& samples)>;
  using FailureCallback = base::RepeatingCallback<void()>;

  // `request` is a caption language request found valid by the caller.
  CaptionEngineHost(base::FilePath runtime_library_path,
                    base::FilePath models_directory,
                    const std::string& request,
                    ResultCallback on_result,
                    LanguageCallback on_decision,
                    LanguageCallback on_guess,
                    TapAudioCallback on_tap_audio,
                    FailureCallback on_failure);
  CaptionEngineHost(const CaptionEngineHost&) = delete;
  CaptionEngineHost& operator=(const CaptionEngineHost&) = delete;
  ~CaptionEngineHost();

  // Interleaved 16-bit samples of any rate and channel count.
  void Feed(const std::vector<int16_t>& samples,
            int32_t channels,
            int32_t sample_rate);
  void SetLanguage(const std::string& request);
  // End of the audio stream.
  void Flush();

  State state() const { return state_; }
  StreamingRecognizer* recognizer_for_testing() const {
    return recognizer_.get();
  }
  SpeechLanguageDetector* detector_for_testing() const {
    return detector_.get();
  }

 private:
  void Settle(const LanguageDecision& decision);
  void AdoptGuess(const std::string& language);
  void SendToTap(const std::vector<float>& samples);
  void Fail();
  std::unique_ptr<StreamingRecognizer> CreateRecognizer() const;

  SEQUENCE_CHECKER(sequence_checker_);

  const base::FilePath runtime_library_path_;
  const base::FilePath models_directory_;
  const ResultCallback on_result_;
  const LanguageCallback on_decision_;
  const LanguageCallback on_guess_;
  const TapAudioCallback on_tap_audio_;
  const FailureCallback on_failure_;
  std::string settled_language_;
  std::string guess_language_;
  std::string tap_language_;
  State state_ = State::kIdle;
  ResamplerState resampler_state_;
  std::unique_ptr<SpeechLanguageDetector> detector_;
  std::unique_ptr<StreamingRecognizer> recognizer_;
  std::vector<float> tap_buffer_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_CAPTION_ENGINE_HOST_H_
