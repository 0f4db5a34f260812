// Stand-in for the platform's captions::LiveCaptionSpeechRecognitionHost: the
// browser end of one recognition stream's client pipe, a document service of
// the frame whose audio is recognised. Results and language events of the
// speech utility process's recogniser go to the frame's tab: to its
// call-captions controller when it has one (the platform's own caption bubble
// is not part of the stand-in). Owned by the frame's document; UI thread.
#ifndef CHROME_BROWSER_ACCESSIBILITY_LIVE_CAPTION_LIVE_CAPTION_SPEECH_RECOGNITION_HOST_H_
#define CHROME_BROWSER_ACCESSIBILITY_LIVE_CAPTION_LIVE_CAPTION_SPEECH_RECOGNITION_HOST_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace content {
class RenderFrameHost;
}

namespace welm_captions {
class CallCaptionsTabHelper;
}

namespace captions {

class LiveCaptionSpeechRecognitionHost
    : public media::mojom::SpeechRecognitionRecognizerClient {
 public:
  // The frame's binder of media.mojom.SpeechRecognitionRecognizerClient: the
  // host lives until its pipe closes or the frame's document goes.
  static void Create(
      content::RenderFrameHost* frame_host,
      mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizerClient>
          receiver);

  // Hosts alive for `frame_host`'s document.
  static size_t CountForTesting(content::RenderFrameHost* frame_host);

  LiveCaptionSpeechRecognitionHost(
      content::RenderFrameHost* frame_host,
      mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizerClient>
          receiver);
  LiveCaptionSpeechRecognitionHost(const LiveCaptionSpeechRecognitionHost&) =
      delete;
  LiveCaptionSpeechRecognitionHost& operator=(
      const LiveCaptionSpeechRecognitionHost&) = delete;
  ~LiveCaptionSpeechRecognitionHost() override;

  void set_disconnect_handler(base::OnceClosure handler);

  // media::mojom::SpeechRecognitionRecognizerClient:
  void OnSpeechRecognitionRecognitionEvent(
      media::mojom::SpeechRecognitionResultPtr result,
      OnSpeechRecognitionRecognitionEventCallback reply) override;
  void OnSpeechRecognitionStopped() override;
  void OnSpeechRecognitionError() override;
  void OnLanguageIdentificationEvent(
      media::mojom::LanguageIdentificationEventPtr event) override;

 private:
  // The controller of the frame's tab; null for a frame of no tab or a tab
  // without one.
  welm_captions::CallCaptionsTabHelper* GetCallCaptions() const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<content::RenderFrameHost> frame_host_;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver_;
  // Never "und": an undecided stream keeps the language last identified.
  std::string last_identified_language_;
};

}  // namespace captions

#endif  // CHROME_BROWSER_ACCESSIBILITY_LIVE_CAPTION_LIVE_CAPTION_SPEECH_RECOGNITION_HOST_H_
