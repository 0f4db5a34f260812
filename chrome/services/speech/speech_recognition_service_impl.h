// The speech recognition service of the speech utility process, serving
// live-caption recognisers (WelmCaptionRecognizer) instead of the platform's
// own, the caption translator binding, and the audio-tap source through which
// recognisers ask the browser for taps. Lives on the utility process's main
// sequence as long as its service pipe.
#ifndef CHROME_SERVICES_SPEECH_SPEECH_RECOGNITION_SERVICE_IMPL_H_
#define CHROME_SERVICES_SPEECH_SPEECH_RECOGNITION_SERVICE_IMPL_H_

#include <map>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace speech {

class SpeechRecognitionServiceImpl
    : public media::mojom::SpeechRecognitionService,
      public media::mojom::SpeechRecognitionContext {
 public:
  // Serves a caption translator receiver with the runtime library path and the
  // models directory.
  using CaptionTranslatorBinder = base::RepeatingCallback<void(
      mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver,
      const base::FilePath& runtime_library_path,
      const base::FilePath& models_dir)>;

  SpeechRecognitionServiceImpl(
      mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
      CaptionTranslatorBinder caption_translator_binder);
  SpeechRecognitionServiceImpl(const SpeechRecognitionServiceImpl&) = delete;
  SpeechRecognitionServiceImpl& operator=(const SpeechRecognitionServiceImpl&) =
      delete;
  ~SpeechRecognitionServiceImpl() override;

  // Runs when the service pipe closes; the owner then destroys the service.
  void set_disconnect_handler(base::OnceClosure handler);

  // media::mojom::SpeechRecognitionService:
  void BindSpeechRecognitionContext(
      mojo::PendingReceiver<media::mojom::SpeechRecognitionContext> context)
      override;
  void SetSodaPaths(const base::FilePath& binary_path,
                    const std::map<std::string, base::FilePath>& config_paths,
                    const std::string& primary_language_name) override;
  void SetSodaParams(bool mask_offensive_words) override;
  void BindWelmCaptionTranslator(
      mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver)
      override;
  void BindWelmAudioTapSource(
      mojo::PendingRemote<media::mojom::WelmAudioTapSource> tap_source)
      override;

  // media::mojom::SpeechRecognitionContext:
  void BindRecognizer(
      mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizer> receiver,
      mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient>
          client,
      media::mojom::SpeechRecognitionOptionsPtr options,
      BindRecognizerCallback callback) override;

  // Asks `tap_source` for a tap of `language`; invalid when the service is gone
  // or the source is not connected.
  static mojo::PendingRemote<media::mojom::WelmAudioTap> OpenAudioTap(
      base::WeakPtr<SpeechRecognitionServiceImpl> service,
      mojo::Remote<media::mojom::WelmAudioTapSource>* tap_source,
      const std::string& language);

  bool has_tap_source_for_testing() const { return tap_source_.is_bound(); }

 private:
  base::FilePath ModelsDir() const;
  void OnTapSourceDisconnected();

  SEQUENCE_CHECKER(sequence_checker_);

  mojo::Receiver<media::mojom::SpeechRecognitionService> receiver_;
  mojo::ReceiverSet<media::mojom::SpeechRecognitionContext> context_receivers_;
  const CaptionTranslatorBinder caption_translator_binder_;
  base::FilePath runtime_library_path_;
  std::map<std::string, base::FilePath> config_paths_;
  std::string primary_language_;
  bool mask_offensive_words_ = false;
  mojo::Remote<media::mojom::WelmAudioTapSource> tap_source_;
  base::WeakPtrFactory<SpeechRecognitionServiceImpl> weak_factory_{this};
};

}  // namespace speech

#endif  // CHROME_SERVICES_SPEECH_SPEECH_RECOGNITION_SERVICE_IMPL_H_
