// Stand-in for the platform's ChromeSpeechRecognitionClient: the live-caption
// client of one frame's audio. It follows the profile's speech recognition
// client browser interface (whether captions are wanted, and in which
// language), binds a recogniser in the speech utility process through the
// profile's recognition context with a LiveCaptionSpeechRecognitionHost of the
// frame as the recogniser's client, and sends it the frame's audio as 16-bit
// buffers. The platform runs it in the frame's renderer and gets its pipes
// through the frame's interface broker; the stand-in binds the same pipes for
// the frame directly and is handed the audio by its owner (a test, the shell).
// Owned by that caller; lives on the browser's UI thread.
#ifndef CHROME_RENDERER_MEDIA_CHROME_SPEECH_RECOGNITION_CLIENT_H_
#define CHROME_RENDERER_MEDIA_CHROME_SPEECH_RECOGNITION_CLIENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/global_routing_id.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {
class RenderFrameHost;
}

class ChromeSpeechRecognitionClient
    : public media::mojom::SpeechRecognitionBrowserObserver {
 public:
  // The language request that asks the recogniser to caption nothing.
  static constexpr char kNoCaptionsRequest[] = "none";

  explicit ChromeSpeechRecognitionClient(content::RenderFrameHost* frame_host);
  ChromeSpeechRecognitionClient(const ChromeSpeechRecognitionClient&) = delete;
  ChromeSpeechRecognitionClient& operator=(
      const ChromeSpeechRecognitionClient&) = delete;
  ~ChromeSpeechRecognitionClient() override;

  // `interleaved` holds `channel_count` channels at `sample_rate`. Binds a
  // recogniser on the first audio while captions are wanted; dropped while
  // they are not, while their request is "none", once the frame is gone, and
  // after the recogniser went away until captions are asked for again.
  void AddAudio(int32_t channel_count,
                int32_t sample_rate,
                std::vector<int16_t> interleaved);
  // The frame's audio ended: the recogniser finishes what it has heard.
  void MarkDone();

  // Captions are wanted, and the browser has named their language, which is
  // not "none".
  bool IsSpeechRecognitionAvailable() const;
  // Runs once speech recognition is available (at once when it is).
  void SetOnReadyCallback(base::OnceClosure callback);

  bool is_recognizer_bound() const { return recognizer_.is_bound(); }
  const std::string& language() const { return language_; }

  // media::mojom::SpeechRecognitionBrowserObserver:
  void SpeechRecognitionAvailabilityChanged(
      bool is_speech_recognition_available) override;
  void SpeechRecognitionLanguageChanged(const std::string& language) override;
  void SpeechRecognitionMaskOffensiveWordsChanged(
      bool mask_offensive_words) override;

 private:
  // The frame while it lives; null once its document is gone.
  content::RenderFrameHost* GetFrame() const;
  // False when the frame is gone or its profile has no speech service.
  bool BindRecognizer();
  void ResetRecognizer();
  void OnRecognizerDisconnected();
  void MaybeRunOnReady();

  SEQUENCE_CHECKER(sequence_checker_);

  const content::GlobalRenderFrameHostId frame_id_;
  mojo::Remote<media::mojom::SpeechRecognitionClientBrowserInterface>
      browser_interface_;
  mojo::Receiver<media::mojom::SpeechRecognitionBrowserObserver>
      observer_receiver_{this};
  mojo::Remote<media::mojom::SpeechRecognitionContext> context_;
  mojo::Remote<media::mojom::SpeechRecognitionRecognizer> recognizer_;
  bool is_available_ = false;
  std::string language_;
  // The recogniser went away (the service could not start or ended): no new
  // one is bound for every buffer until the browser speaks again.
  bool stream_ended_ = false;
  base::OnceClosure on_ready_;

  base::WeakPtrFactory<ChromeSpeechRecognitionClient> weak_factory_{this};
};

#endif  // CHROME_RENDERER_MEDIA_CHROME_SPEECH_RECOGNITION_CLIENT_H_
