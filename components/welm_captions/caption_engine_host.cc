/*
 * Routes a tab's audio to a speech recogniser, to the tap or to language identification, according
 * to the caption language request. SetLanguage picks the route, Feed converts audio to 16 kHz mono
 * and sends it along, and Flush ends the stream. While identifying, AdoptGuess opens a provisional
 * route and Settle makes the final one; a newly opened route first gets the speech the detector
 * has buffered. Calls must stay on one sequence, and after Fail the host ignores audio and
 * requests.
 */
#include "components/welm_captions/caption_engine_host.h"

#include <optional>
#include <utility>

#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/spoken_language_id.h"

namespace welm_captions {

namespace {

constexpr size_t kTapChunk = 1600;  // 0.1 s.
constexpr std::string_view kAutoPrefix = "auto:";

std::string_view BeforeDash(std::string_view request) {
  return request.substr(0, request.find('-'));
}

}  // namespace

// Matching is case sensitive. What follows "auto:" is not checked here; AdoptGuess ignores a code
// it has no route for.
bool IsValidCaptionLanguageRequest(std::string_view request) {
  if (request == "auto" || request == "none" ||
      request.starts_with(kAutoPrefix)) {
    return true;
  }
  const std::string_view language = BeforeDash(request);
  return IsIndicCaptionLanguage(language) || LanguageKind(language) == 2;
}

CaptionEngineHost::CaptionEngineHost(base::FilePath runtime_library_path,
                                     base::FilePath models_directory,
                                     const std::string& request,
                                     ResultCallback on_result,
                                     LanguageCallback on_decision,
                                     LanguageCallback on_guess,
                                     TapAudioCallback on_tap_audio,
                                     FailureCallback on_failure)
    : runtime_library_path_(std::move(runtime_library_path)),
      models_directory_(std::move(models_directory)),
      on_result_(std::move(on_result)),
      on_decision_(std::move(on_decision)),
      on_guess_(std::move(on_guess)),
      on_tap_audio_(std::move(on_tap_audio)),
      on_failure_(std::move(on_failure)) {
  // May already run on_guess_ or on_failure_, so their receivers must be ready before the
  // constructor returns.
  SetLanguage(request);
}

CaptionEngineHost::~CaptionEngineHost() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  detector_.reset();
  recognizer_.reset();
}

std::unique_ptr<StreamingRecognizer> CaptionEngineHost::CreateRecognizer()
    const {
  return StreamingRecognizer::Create(models_directory_, runtime_library_path_,
                                     RecognizerConfig{2, 0.8, 5.0, false});
}

void CaptionEngineHost::Feed(const std::vector<int16_t>& samples,
                             int32_t channels,
                             int32_t sample_rate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<float> input(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    input[i] = samples[i] / 32768.0f;
  }
  std::vector<float> x;
  ResampleTo16kMono(resampler_state_, input.data(), input.size(), channels,
                    sample_rate, x);
  if (x.empty()) {
    return;
  }
  switch (state_) {
    case State::kTapping:
      SendToTap(x);
      break;
    case State::kRecognising:
      recognizer_->Feed(x.data(), x.size(), 1, 16000, on_result_);
      break;
    case State::kIdentifying: {
      // The open route gets the new samples before the detector does. A guess adopted below
      // replays the detector's buffer, which by then can hold these samples too, so the other
      // order would send them twice.
      if (recognizer_) {
        recognizer_->Feed(x.data(), x.size(), 1, 16000, on_result_);
      } else if (!guess_language_.empty()) {
        SendToTap(x);
      }
      SpeechLanguageDetector::Decision decision =
          detector_->Feed(x.data(), x.size());
      // The guess goes first: if the final decision arrives with it and names the same language,
      // Settle finds the route open and skips the replay.
      if (decision.guess) {
        AdoptGuess(*decision.guess);
      }
      if (decision.final && state_ == State::kIdentifying) {
        Settle(*decision.final);
      }
      break;
    }
    case State::kIdle:
    case State::kFailed:
      break;
  }
}

void CaptionEngineHost::Settle(const LanguageDecision& decision) {
  const std::string& language = decision.language;
  on_decision_.Run(language);
  // Records the outcome as if it had been requested: a later SetLanguage with the same code is a
  // repeat, while "auto" starts identification anew.
  settled_language_ =
      decision.kind == 1 || decision.kind == 2 ? language : "none";
  // Must be taken before the detector that holds it is destroyed.
  std::vector<float> speech = detector_->TakeSpeechBuffer();
  detector_.reset();

  // The guess's route has already had this speech, so it carries on with its recogniser or its
  // partial tap chunk; a replay would repeat the audio.
  if (!guess_language_.empty() && guess_language_ == language) {
    guess_language_.clear();
    state_ = decision.kind == 1 ? State::kRecognising : State::kTapping;
    return;
  }
  guess_language_.clear();
  switch (decision.kind) {
    case 1: {
      // recognizer_ may still hold an earlier guess's recogniser during both tries; it is replaced
      // only once a new one exists.
      std::unique_ptr<StreamingRecognizer> recognizer = CreateRecognizer();
      if (!recognizer) {
        recognizer = CreateRecognizer();
      }
      if (!recognizer) {
        Fail();
        return;
      }
      // "ur" has no recogniser of its own and is recognised as Hindi.
      recognizer->set_language_index(IndicLanguageIndex(language).value_or(0));
      recognizer_ = std::move(recognizer);
      state_ = State::kRecognising;
      recognizer_->Feed(speech.data(), speech.size(), 1, 16000, on_result_);
      break;
    }
    case 2:
      recognizer_.reset();
      tap_buffer_.clear();
      tap_language_ = language;
      state_ = State::kTapping;
      SendToTap(speech);
      break;
    default:
      recognizer_.reset();
      tap_buffer_.clear();
      state_ = State::kIdle;
      break;
  }
}

void CaptionEngineHost::AdoptGuess(const std::string& language) {
  if (language == guess_language_) {
    return;
  }
  const int32_t kind = LanguageKind(language);
  if (kind == 2) {
    recognizer_.reset();
    guess_language_ = language;
    tap_language_ = language;
    on_guess_.Run(language);
    // Leftovers of an earlier route were already part of the buffered speech
    // replayed here.
    tap_buffer_.clear();
    SendToTap(detector_->speech_buffer());
    return;
  }
  // A kind 1 code without an index, such as "ur", opens no provisional route and leaves the
  // current one in place; only Settle maps it to index 0.
  const std::optional<int> index = IndicLanguageIndex(language);
  if (kind != 1 || !index) {
    return;
  }
  std::unique_ptr<StreamingRecognizer> recognizer = CreateRecognizer();
  if (!recognizer) {
    // With no route open, audio still goes to the detector, so a later guess or decision can
    // replay its buffer.
    recognizer_.reset();
    guess_language_.clear();
    return;
  }
  recognizer->set_language_index(*index);
  recognizer_ = std::move(recognizer);
  guess_language_ = language;
  on_guess_.Run(language);
  const std::vector<float>& speech = detector_->speech_buffer();
  recognizer_->Feed(speech.data(), speech.size(), 1, 16000, on_result_);
}

// Sends whole chunks of 1600 samples and keeps the rest: 700 left over plus 3000 new make 3700, so
// two chunks go out and 500 wait.
void CaptionEngineHost::SendToTap(const std::vector<float>& samples) {
  tap_buffer_.insert(tap_buffer_.end(), samples.begin(), samples.end());
  size_t sent = 0;
  while (tap_buffer_.size() - sent >= kTapChunk) {
    on_tap_audio_.Run(
        tap_language_,
        std::vector<float>(tap_buffer_.begin() + sent,
                           tap_buffer_.begin() + sent + kTapChunk));
    sent += kTapChunk;
  }
  tap_buffer_.erase(tap_buffer_.begin(), tap_buffer_.begin() + sent);
}

void CaptionEngineHost::SetLanguage(const std::string& request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A repeat must not restart identification or drop buffered audio.
  if (state_ == State::kFailed || request == settled_language_) {
    return;
  }
  settled_language_ = request;
  detector_.reset();
  tap_buffer_.clear();
  guess_language_.clear();

  if (request == "none") {
    recognizer_.reset();
    state_ = State::kIdle;
    return;
  }
  if (request == "auto" || request.starts_with(kAutoPrefix)) {
    // Kept alive until the guess below has made its recogniser, so that the
    // engine stays loaded.
    std::unique_ptr<StreamingRecognizer> set_aside = std::move(recognizer_);
    detector_ = SpeechLanguageDetector::Create(models_directory_,
                                               runtime_library_path_);
    if (!detector_) {
      Fail();
      return;
    }
    state_ = State::kIdentifying;
    // "auto" and "auto:" carry no code to adopt; "auto:hi" yields "hi".
    if (request.size() > kAutoPrefix.size()) {
      AdoptGuess(request.substr(kAutoPrefix.size()));
    }
    return;
  }
  const std::string_view language = BeforeDash(request);
  if (std::optional<int> index = IndicLanguageIndex(language)) {
    // An existing recogniser is only switched, so audio it has buffered survives a change from
    // "hi" to "ta-IN".
    if (!recognizer_) {
      recognizer_ = CreateRecognizer();
      if (!recognizer_) {
        Fail();
        return;
      }
    }
    recognizer_->set_language_index(*index);
    state_ = State::kRecognising;
    return;
  }
  if (LanguageKind(language) == 2) {
    recognizer_.reset();
    // The tap gets the whole request, region included, although only the part before the dash
    // chose the route.
    tap_language_ = request;
    state_ = State::kTapping;
    return;
  }
  Fail();
}

void CaptionEngineHost::Flush() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (state_) {
    case State::kTapping:
      if (!tap_buffer_.empty()) {
        on_tap_audio_.Run(tap_language_, tap_buffer_);
        tap_buffer_.clear();
      }
      break;
    case State::kRecognising:
      recognizer_->Finish(on_result_);
      break;
    case State::kIdentifying:
      if (recognizer_) {
        recognizer_->Finish(on_result_);
      }
      // Speech was heard but not settled. "und" is only reported: the state, the detector and any
      // partial tap chunk stay as they are.
      if (detector_->identification_samples() > 0) {
        on_decision_.Run("und");
      }
      break;
    case State::kIdle:
    case State::kFailed:
      break;
  }
}

void CaptionEngineHost::Fail() {
  // Set before the callback so that it sees the final state. No path leaves kFailed, so
  // on_failure_ runs at most once per host.
  state_ = State::kFailed;
  detector_.reset();
  recognizer_.reset();
  on_failure_.Run();
}

}  // namespace welm_captions
