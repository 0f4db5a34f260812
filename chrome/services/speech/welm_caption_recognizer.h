// The live-caption recogniser of the speech utility process: checks the caption
// language request, owns a CaptionEngineHost on a sequence of its own, forwards
// audio and requests to it, and turns the host's reports into recogniser-client
// events and tap audio. Owned by its own receiver (deleted when the recogniser
// pipe closes); lives on the service's main sequence.
#ifndef CHROME_SERVICES_SPEECH_WELM_CAPTION_RECOGNIZER_H_
#define CHROME_SERVICES_SPEECH_WELM_CAPTION_RECOGNIZER_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/threading/sequence_bound.h"
#include "components/welm_captions/caption_engine_host.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace speech {

class WelmCaptionRecognizer : public media::mojom::SpeechRecognitionRecognizer {
 public:
  // Asks the browser for a tap of `language`; an invalid remote when none can
  // be opened.
  using OpenTapCallback =
      base::RepeatingCallback<mojo::PendingRemote<media::mojom::WelmAudioTap>(
          const std::string& language)>;

  WelmCaptionRecognizer(
      mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient>
          client,
      const base::FilePath& runtime_library_path,
      const base::FilePath& models_dir,
      const std::string& language,
      OpenTapCallback open_tap);
  WelmCaptionRecognizer(const WelmCaptionRecognizer&) = delete;
  WelmCaptionRecognizer& operator=(const WelmCaptionRecognizer&) = delete;
  ~WelmCaptionRecognizer() override;

  // media::mojom::SpeechRecognitionRecognizer:
  void SendAudioToSpeechRecognitionService(
      media::mojom::AudioDataS16Ptr buffer) override;
  void MarkDone() override;
  void OnLanguageChanged(const std::string& language) override;
  void OnMaskOffensiveWordsChanged(bool mask_offensive_words) override;
  void UpdateRecognitionContext(
      const std::vector<std::string>& phrases) override;

 private:
  void OnResult(const welm_captions::RecognitionResult& result);
  void OnLanguageGuessed(const std::string& language);
  void OnLanguageDecided(const std::string& language);
  void OnTapAudio(const std::string& language,
                  const std::vector<float>& samples);
  void ReportError();
  // Ends the recogniser's work for good: nothing is fed to the engine or sent
  // any more.
  void Stop();

  SEQUENCE_CHECKER(sequence_checker_);

  mojo::Remote<media::mojom::SpeechRecognitionRecognizerClient> client_;
  const OpenTapCallback open_tap_;
  mojo::Remote<media::mojom::WelmAudioTap> tap_;
  std::string tap_language_;
  std::string language_;
  base::SequenceBound<welm_captions::CaptionEngineHost> engine_;
  bool stopped_ = false;
  base::WeakPtrFactory<WelmCaptionRecognizer> weak_factory_{this};
};

}  // namespace speech

#endif  // CHROME_SERVICES_SPEECH_WELM_CAPTION_RECOGNIZER_H_
