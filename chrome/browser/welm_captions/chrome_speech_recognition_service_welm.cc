// Welm's additions to the platform's ChromeSpeechRecognitionService: the speech
// utility process is launched with the captions' paths, caption translators are
// bound in it, and every recogniser binding carries the captions' language
// request and, for the captioning tab, its audio-tap source.

#include <map>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/browser/welm_captions/caption_models_dir.h"
#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace speech {
namespace {

// Used both as the key of the models directory in the map given to SetSodaPaths and as that call's
// language argument, so the two must stay equal.
constexpr char kPrimaryLanguage[] = "hi";
// 5,000,000 microseconds is 5 seconds.
constexpr base::TimeDelta kServiceIdleTimeout = base::Microseconds(5000000);

}  // namespace

// Starts the process on demand and does nothing while the remote is bound. Failure is not
// returned: the remote simply stays unbound, so callers test is_bound() afterwards.
void ChromeSpeechRecognitionService::LaunchSpeechService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (speech_recognition_service_.is_bound()) {
    return;
  }
  // A context left from an earlier process is useless with a new one; dropping it makes
  // BindRecognizer bind a fresh context.
  speech_recognition_context_.reset();
  const base::FilePath library_path = GetOnnxRuntimeLibraryPath();
  const base::FilePath models_dir = GetCaptionModelsDir();
  // Checked before the remote is bound, so a missing path leaves it unbound and the next call
  // tries again.
  if (library_path.empty() || models_dir.empty()) {
    LOG(ERROR) << "Welm captions are not available on this platform.";
    return;
  }
  LaunchSpeechRecognitionUtilityProcess(
      speech_recognition_service_.BindNewPipeAndPassReceiver(),
      kSpeechRecognitionServiceDisplayName, kSpeechRecognitionSandbox);
  // Disconnection and idling both unbind the remote. That is what lets the is_bound() test above
  // start a new process on the next request.
  speech_recognition_service_.reset_on_disconnect();
  speech_recognition_service_.reset_on_idle_timeout(kServiceIdleTimeout);
  speech_recognition_service_->SetSodaPaths(
      library_path, {{kPrimaryLanguage, models_dir}}, kPrimaryLanguage);
  // Without a profile or its prefs, the masking flag is sent as false.
  const PrefService* prefs = profile_ ? profile_->GetPrefs() : nullptr;
  speech_recognition_service_->SetSodaParams(
      prefs && prefs->GetBoolean(kLiveCaptionMaskOffensiveWordsPref));
}

void ChromeSpeechRecognitionService::BindWelmCaptionTranslator(
    mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LaunchSpeechService();
  // After a failed launch the receiver is destroyed unbound, which closes its pipe, so the
  // requesting end sees a disconnect.
  if (!speech_recognition_service_.is_bound()) {
    return;
  }
  speech_recognition_service_->BindWelmCaptionTranslator(std::move(receiver));
}

// Replaces the earlier provider. A null provider makes BindRecognizer skip the tap step.
void ChromeSpeechRecognitionService::SetWelmAudioTapSourceProvider(
    WelmAudioTapSourceProvider provider) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tap_source_provider_ = std::move(provider);
}

void ChromeSpeechRecognitionService::BindRecognizer(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizer> receiver,
    mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient> client,
    media::mojom::SpeechRecognitionOptionsPtr options,
    BindRecognizerCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The context belongs to the message being dispatched, so it is read here, synchronously, and
  // not from a later task.
  const int32_t tab_id = context_receivers_.current_context();
  // A missing language and an empty one are treated alike: both are replaced by the profile's
  // request. Null options are passed on untouched.
  const bool has_language =
      options && options->language && !options->language->empty();
  if (options && !has_language) {
    options->language =
        SpeechRecognitionClientBrowserInterface::GetForProfile(profile_)
            ->caption_language_request();
  }
  // The launch comes first so that the provider runs only when there is a bound service to receive
  // its source.
  if (tap_source_provider_) {
    LaunchSpeechService();
    if (speech_recognition_service_.is_bound()) {
      mojo::PendingRemote<media::mojom::WelmAudioTapSource> tap_source =
          tap_source_provider_.Run(tab_id);
      // The provider may return an invalid remote; recognition then goes on without a tap source.
      if (tap_source.is_valid()) {
        speech_recognition_service_->BindWelmAudioTapSource(
            std::move(tap_source));
      }
    }
  }
  // Returns at once if the tap step has already launched the process; without a provider this is
  // the call that launches it.
  LaunchSpeechService();
  if (!speech_recognition_service_.is_bound()) {
    std::move(callback).Run(false);
    return;
  }
  // A remote whose pipe has closed can still be bound, so both states are tested. It is reset
  // first because binding a new pipe needs an unbound remote.
  if (!speech_recognition_context_.is_bound() ||
      !speech_recognition_context_.is_connected()) {
    speech_recognition_context_.reset();
    speech_recognition_service_->BindSpeechRecognitionContext(
        speech_recognition_context_.BindNewPipeAndPassReceiver());
    // Set again for each new pipe, since a handler belongs to the bound remote. The weak pointer
    // cancels it if this service is destroyed first.
    speech_recognition_context_.set_disconnect_handler(
        base::BindOnce(&ChromeSpeechRecognitionService::OnContextDisconnected,
                       weak_factory_.GetWeakPtr()));
  }
  speech_recognition_context_->BindRecognizer(
      std::move(receiver), std::move(client), std::move(options),
      std::move(callback));
}

}  // namespace speech
