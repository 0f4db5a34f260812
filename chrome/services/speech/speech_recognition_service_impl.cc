/*
 * Keeps the state that speech setup calls leave behind and turns each accepted live-caption
 * request into a self-owned WelmCaptionRecognizer. The library path, model paths and primary
 * language are read when a recogniser or translator is bound, so SetSodaPaths has to come first. A
 * tap source waits in tap_source_ until the next accepted recogniser takes it along inside its
 * OpenAudioTap callback. Recognisers may outlive the service, so they reach it only through a weak
 * pointer.
 */
#include "chrome/services/speech/speech_recognition_service_impl.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/services/speech/welm_caption_recognizer.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace speech {

SpeechRecognitionServiceImpl::SpeechRecognitionServiceImpl(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
    CaptionTranslatorBinder caption_translator_binder)
    : receiver_(this, std::move(receiver)),
      caption_translator_binder_(std::move(caption_translator_binder)) {}

SpeechRecognitionServiceImpl::~SpeechRecognitionServiceImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void SpeechRecognitionServiceImpl::set_disconnect_handler(
    base::OnceClosure handler) {
  receiver_.set_disconnect_handler(std::move(handler));
}

void SpeechRecognitionServiceImpl::BindSpeechRecognitionContext(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  context_receivers_.Add(this, std::move(context));
}

void SpeechRecognitionServiceImpl::SetSodaPaths(
    const base::FilePath& binary_path,
    const std::map<std::string, base::FilePath>& config_paths,
    const std::string& primary_language_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  runtime_library_path_ = binary_path;
  config_paths_ = config_paths;
  primary_language_ = primary_language_name;
}

void SpeechRecognitionServiceImpl::SetSodaParams(bool mask_offensive_words) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mask_offensive_words_ = mask_offensive_words;
}

void SpeechRecognitionServiceImpl::BindWelmCaptionTranslator(
    mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With a null binder the receiver is destroyed here, which closes the translator's pipe.
  if (caption_translator_binder_) {
    caption_translator_binder_.Run(std::move(receiver), runtime_library_path_,
                                   ModelsDir());
  }
}

void SpeechRecognitionServiceImpl::BindWelmAudioTapSource(
    mojo::PendingRemote<media::mojom::WelmAudioTapSource> tap_source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The old source goes first: Bind needs an unbound remote, and an invalid new one must leave no
  // source behind.
  tap_source_.reset();
  if (!tap_source.is_valid()) {
    return;
  }
  tap_source_.Bind(std::move(tap_source));
  // Unretained holds because tap_source_ is a member: once it is reset or destroyed, the handler
  // cannot run.
  tap_source_.set_disconnect_handler(
      base::BindOnce(&SpeechRecognitionServiceImpl::OnTapSourceDisconnected,
                     base::Unretained(this)));
}

void SpeechRecognitionServiceImpl::BindRecognizer(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizer> receiver,
    mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient> client,
    media::mojom::SpeechRecognitionOptionsPtr options,
    BindRecognizerCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (options->is_server_based ||
      options->recognizer_client_type !=
          media::mojom::RecognizerClientType::kLiveCaption) {
    // The reply is not run on this path; the bad message closes the pipe of the calling context
    // instead.
    mojo::ReportBadMessage("Invalid SpeechRecognitionOptions provided");
    return;
  }
  // An empty language is no language: the recogniser then serves the primary
  // one.
  const std::string language = options->language && !options->language->empty()
                                   ? *options->language
                                   : primary_language_;
  // The browser binds the tap source of a recogniser's tab just before the
  // recogniser, and only for the tab that captions: the recogniser takes it, so
  // its taps reach that tab alone and a later recogniser of another tab never
  // inherits it.
  auto tap_source =
      std::make_unique<mojo::Remote<media::mojom::WelmAudioTapSource>>();
  // Unbind leaves tap_source_ empty and drops its disconnect handler. Without a source the new
  // remote stays unbound, and OpenAudioTap then returns an invalid tap.
  if (tap_source_.is_bound()) {
    tap_source->Bind(tap_source_.Unbind());
  }
  // base::Owned gives the remote to the callback, so it lives as long as the recogniser that holds
  // the callback.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<WelmCaptionRecognizer>(
          std::move(client), runtime_library_path_, ModelsDir(), language,
          base::BindRepeating(&SpeechRecognitionServiceImpl::OpenAudioTap,
                              weak_factory_.GetWeakPtr(),
                              base::Owned(std::move(tap_source)))),
      std::move(receiver));
  // Sent even when the recogniser has refused its language: that failure reaches the client as an
  // error event.
  std::move(callback).Run(false);
}

// static
mojo::PendingRemote<media::mojom::WelmAudioTap>
SpeechRecognitionServiceImpl::OpenAudioTap(
    base::WeakPtr<SpeechRecognitionServiceImpl> service,
    mojo::Remote<media::mojom::WelmAudioTapSource>* tap_source,
    const std::string& language) {
  // is_connected is false both for a remote that was never bound and for one whose pipe has
  // closed.
  if (!service || !tap_source->is_connected()) {
    return {};
  }
  mojo::PendingRemote<media::mojom::WelmAudioTap> tap;
  (*tap_source)->OpenTap(language, tap.InitWithNewPipeAndPassReceiver());
  return tap;
}

// Takes the first path in key order, whatever the primary language: with the keys "en" and "hi" it
// is the path of "en".
base::FilePath SpeechRecognitionServiceImpl::ModelsDir() const {
  return config_paths_.empty() ? base::FilePath()
                               : config_paths_.begin()->second;
}

// A closed pipe still counts as bound, so without the reset BindRecognizer would hand a dead
// source to the next recogniser.
void SpeechRecognitionServiceImpl::OnTapSourceDisconnected() {
  tap_source_.reset();
}

}  // namespace speech
