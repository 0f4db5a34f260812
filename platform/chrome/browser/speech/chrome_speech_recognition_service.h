// Stand-in for the platform's per-profile ChromeSpeechRecognitionService: the
// browser's way into the speech utility process. It launches the process on
// demand, and implements the recognition context that renderers bind
// recognisers through, forwarding them to the process. Keyed service of the
// profile; UI thread only. Its Welm additions (launch with the captions' paths,
// the caption translator binding, the audio-tap-source provider and the
// language request in recogniser bindings) are defined in
// chrome/browser/welm_captions.
#ifndef CHROME_BROWSER_SPEECH_CHROME_SPEECH_RECOGNITION_SERVICE_H_
#define CHROME_BROWSER_SPEECH_CHROME_SPEECH_RECOGNITION_SERVICE_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

class Profile;

namespace speech {

class ChromeSpeechRecognitionService
    : public media::mojom::SpeechRecognitionContext {
 public:
  // The profile's service, created on first use and destroyed with the profile.
  static ChromeSpeechRecognitionService* GetForProfile(Profile* profile);
  static void DestroyForProfile(Profile* profile);

  explicit ChromeSpeechRecognitionService(Profile* profile);
  ChromeSpeechRecognitionService(const ChromeSpeechRecognitionService&) =
      delete;
  ChromeSpeechRecognitionService& operator=(
      const ChromeSpeechRecognitionService&) = delete;
  ~ChromeSpeechRecognitionService() override;

  // Binds a renderer's recognition context for a frame of the tab `tab_id` (the
  // session id of its web contents); recognisers bound through it serve that
  // tab.
  void BindSpeechRecognitionContext(
      mojo::PendingReceiver<media::mojom::SpeechRecognitionContext> receiver,
      int32_t tab_id);

  // media::mojom::SpeechRecognitionContext:
  void BindRecognizer(
      mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizer> receiver,
      mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient>
          client,
      media::mojom::SpeechRecognitionOptionsPtr options,
      BindRecognizerCallback callback) override;

  // Welm additions.
  // Returns the audio-tap source of the call-captions controller of tab
  // `tab_id` when that tab is captioning, else an invalid remote.
  using WelmAudioTapSourceProvider = base::RepeatingCallback<
      mojo::PendingRemote<media::mojom::WelmAudioTapSource>(int32_t tab_id)>;

  // Starts the speech utility process unless the service remote is bound.
  void LaunchSpeechService();
  void BindWelmCaptionTranslator(
      mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver);
  void SetWelmAudioTapSourceProvider(WelmAudioTapSourceProvider provider);

  bool is_service_bound_for_testing() const {
    return speech_recognition_service_.is_bound();
  }

 private:
  // The platform's handling of a lost recognition context: it is reset, and the
  // next binding makes a new one.
  void OnContextDisconnected();

  SEQUENCE_CHECKER(sequence_checker_);

  Profile* const profile_;
  mojo::Remote<media::mojom::SpeechRecognitionService>
      speech_recognition_service_;
  mojo::Remote<media::mojom::SpeechRecognitionContext>
      speech_recognition_context_;
  mojo::ReceiverSet<media::mojom::SpeechRecognitionContext, int32_t>
      context_receivers_;

  // Welm additions.
  WelmAudioTapSourceProvider tap_source_provider_;

  base::WeakPtrFactory<ChromeSpeechRecognitionService> weak_factory_{this};
};

}  // namespace speech

#endif  // CHROME_BROWSER_SPEECH_CHROME_SPEECH_RECOGNITION_SERVICE_H_
