/*
 * Relays between a recogniser client and a CaptionEngineHost that runs on its own thread-pool
 * sequence. Audio, flushes and language changes are posted there in call order; results, language
 * reports, tap audio and errors are posted back to the sequence that created the recogniser.
 * language_ holds the latest request and decides which tap audio still counts, while tap_ and
 * tap_language_ describe the one open tap. The first error sets stopped_ for good, and the engine
 * may then never have been created.
 */
#include "chrome/services/speech/welm_caption_recognizer.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/welm_captions/spoken_language_id.h"

namespace speech {
namespace {

// Only the part before the first hyphen is looked up: "en-US" as "en". Without a hyphen, find
// gives npos and substr keeps the whole request.
bool IsSystemLanguage(std::string_view request) {
  return welm_captions::LanguageKind(request.substr(0, request.find('-'))) == 2;
}

bool IsAutoRequest(std::string_view request) {
  return request == "auto" || request.starts_with("auto:");
}

}  // namespace

WelmCaptionRecognizer::WelmCaptionRecognizer(
    mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient> client,
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir,
    const std::string& language,
    OpenTapCallback open_tap)
    : client_(std::move(client)),
      open_tap_(std::move(open_tap)),
      language_(language) {
  VLOG(1) << "Welm captions: recognizer for \"" << language_ << "\"";
  if (!welm_captions::IsValidCaptionLanguageRequest(language_)) {
    // engine_ stays null on this path; the stopped_ flag that ReportError sets is what keeps later
    // calls from reaching it.
    ReportError();
    return;
  }
  scoped_refptr<base::SequencedTaskRunner> here =
      base::SequencedTaskRunner::GetCurrentDefault();
  // The weak pointer may be checked only on this sequence, so each callback given to the host is
  // wrapped to post back here. Reports that arrive after destruction are then dropped.
  base::WeakPtr<WelmCaptionRecognizer> weak = weak_factory_.GetWeakPtr();
  engine_ = base::SequenceBound<welm_captions::CaptionEngineHost>(
      base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_BLOCKING}),
      runtime_library_path, models_dir, language_,
      base::BindPostTask(
          here, base::BindRepeating(&WelmCaptionRecognizer::OnResult, weak)),
      base::BindPostTask(
          here,
          base::BindRepeating(&WelmCaptionRecognizer::OnLanguageDecided, weak)),
      base::BindPostTask(
          here,
          base::BindRepeating(&WelmCaptionRecognizer::OnLanguageGuessed, weak)),
      base::BindPostTask(
          here, base::BindRepeating(&WelmCaptionRecognizer::OnTapAudio, weak)),
      base::BindPostTask(here, base::BindRepeating(
                                   &WelmCaptionRecognizer::ReportError, weak)));
}

WelmCaptionRecognizer::~WelmCaptionRecognizer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void WelmCaptionRecognizer::SendAudioToSpeechRecognitionService(
    media::mojom::AudioDataS16Ptr buffer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_ || !buffer || buffer->channel_count < 1) {
    return;
  }
  engine_.AsyncCall(&welm_captions::CaptionEngineHost::Feed)
      .WithArgs(std::move(buffer->data), buffer->channel_count,
                buffer->sample_rate);
}

// This only flushes: stopped_ stays false, so more audio or a new language may follow.
void WelmCaptionRecognizer::MarkDone() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  engine_.AsyncCall(&welm_captions::CaptionEngineHost::Flush);
}

void WelmCaptionRecognizer::OnLanguageChanged(const std::string& language) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  language_ = language;
  // A change between two system languages leaves the old tap open until OnTapAudio sees audio of
  // the new language and swaps it.
  if (!IsSystemLanguage(language_)) {
    tap_.reset();
    tap_language_.clear();
  }
  if (stopped_ || !welm_captions::IsValidCaptionLanguageRequest(language_)) {
    return;
  }
  engine_.AsyncCall(&welm_captions::CaptionEngineHost::SetLanguage)
      .WithArgs(language_);
}

void WelmCaptionRecognizer::OnMaskOffensiveWordsChanged(bool) {}

void WelmCaptionRecognizer::UpdateRecognitionContext(
    const std::vector<std::string>&) {}

void WelmCaptionRecognizer::OnResult(
    const welm_captions::RecognitionResult& result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  VLOG(1) << "Welm captions: " << (result.is_final ? "final" : "draft") << ", "
          << result.text.size() << " bytes";
  // The host answers whether captions are on at that moment; they may be on
  // again by the next result, so the answer does not end the stream.
  client_->OnSpeechRecognitionRecognitionEvent(
      media::mojom::SpeechRecognitionResult::New(result.text, result.is_final),
      base::DoNothing());
}

void WelmCaptionRecognizer::OnLanguageGuessed(const std::string& language) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  VLOG(1) << "Welm captions: captioning on a guess, \"" << language << "\"";
  client_->OnLanguageIdentificationEvent(
      media::mojom::LanguageIdentificationEvent::New(
          language, media::mojom::ConfidenceLevel::kConfident));
}

// Confidence tells the client which report it has: a guess is kConfident, a decision
// kHighlyConfident, and a stream left undecided, "und", kNotConfident.
void WelmCaptionRecognizer::OnLanguageDecided(const std::string& language) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  VLOG(1) << "Welm captions: the client speaks \"" << language << "\"";
  client_->OnLanguageIdentificationEvent(
      media::mojom::LanguageIdentificationEvent::New(
          language, language == "und"
                        ? media::mojom::ConfidenceLevel::kNotConfident
                        : media::mojom::ConfidenceLevel::kHighlyConfident));
}

void WelmCaptionRecognizer::OnTapAudio(const std::string& language,
                                       const std::vector<float>& samples) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  // Audio already posted when a declared language changes still carries the old tag and is
  // dropped: after "en" becomes "fr", chunks tagged "en" end here. With an automatic request the
  // tag comes from the engine and cannot equal the request, so it is not compared.
  if (!IsAutoRequest(language_) && language != language_) {
    return;
  }
  // A failed open leaves tap_ unbound, so the next chunk tries again.
  if (language != tap_language_ || !tap_.is_bound()) {
    tap_.reset();
    tap_language_ = language;
    mojo::PendingRemote<media::mojom::WelmAudioTap> tap =
        open_tap_.Run(language);
    if (tap.is_valid()) {
      tap_.Bind(std::move(tap));
    }
  }
  if (tap_.is_bound()) {
    tap_->SendAudio(samples);
  }
}

void WelmCaptionRecognizer::ReportError() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  // Stopping first makes later reports return early, so the client hears of one error at most.
  Stop();
  client_->OnSpeechRecognitionError();
}

// client_ stays bound so that ReportError can still send its event; engine_ is released only with
// the recogniser.
void WelmCaptionRecognizer::Stop() {
  stopped_ = true;
  tap_.reset();
  tap_language_.clear();
}

}  // namespace speech
