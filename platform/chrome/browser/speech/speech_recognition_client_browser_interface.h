// Stand-in for the platform's per-profile
// SpeechRecognitionClientBrowserInterface: renderers' speech recognition
// clients observe it to learn whether live captions are available and in which
// language. Keyed service of the profile; UI thread only. Its Welm additions
// (the captions request count and language request) are defined in
// chrome/browser/welm_captions.
#ifndef CHROME_BROWSER_SPEECH_SPEECH_RECOGNITION_CLIENT_BROWSER_INTERFACE_H_
#define CHROME_BROWSER_SPEECH_SPEECH_RECOGNITION_CLIENT_BROWSER_INTERFACE_H_

#include <cstdint>
#include <string>

#include "base/sequence_checker.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"

class PrefRegistrySimple;
class Profile;

namespace speech {

// Preferences of the platform's live caption that this interface and the speech
// service read.
inline constexpr char kLiveCaptionEnabledPref[] =
    "accessibility.captions.live_caption_enabled";
inline constexpr char kLiveCaptionLanguageCodePref[] =
    "accessibility.captions.live_caption_language";
inline constexpr char kLiveCaptionMaskOffensiveWordsPref[] =
    "accessibility.captions.live_caption_mask_offensive_words";

class SpeechRecognitionClientBrowserInterface
    : public media::mojom::SpeechRecognitionClientBrowserInterface {
 public:
  // The live-caption preferences above, as the platform's accessibility
  // preferences register them.
  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  // The profile's interface, created on first use and destroyed with the
  // profile.
  static SpeechRecognitionClientBrowserInterface* GetForProfile(
      Profile* profile);
  static void DestroyForProfile(Profile* profile);

  explicit SpeechRecognitionClientBrowserInterface(Profile* profile);
  SpeechRecognitionClientBrowserInterface(
      const SpeechRecognitionClientBrowserInterface&) = delete;
  SpeechRecognitionClientBrowserInterface& operator=(
      const SpeechRecognitionClientBrowserInterface&) = delete;
  ~SpeechRecognitionClientBrowserInterface() override;

  void BindReceiver(
      mojo::PendingReceiver<
          media::mojom::SpeechRecognitionClientBrowserInterface> receiver);

  // media::mojom::SpeechRecognitionClientBrowserInterface:
  void BindSpeechRecognitionBrowserObserver(
      mojo::PendingRemote<media::mojom::SpeechRecognitionBrowserObserver>
          observer) override;

  // Welm additions.
  // A tab starts (`wants`) or stops wanting captions, with the current language
  // request.
  void RequestCaptions(bool wants, const std::string& request);
  // The language request changed while captions run.
  void SetCaptionLanguageRequest(const std::string& request);
  int32_t caption_request_count() const { return caption_request_count_; }
  const std::string& caption_language_request() const {
    return caption_language_request_;
  }

 private:
  // Tells every observer whether captions are available and, when they are
  // through a captions request, in which language.
  void BroadcastAvailability();
  // The platform's own rule, from its live-caption preferences.
  void BroadcastPlatformAvailability();

  SEQUENCE_CHECKER(sequence_checker_);

  Profile* const profile_;
  mojo::ReceiverSet<media::mojom::SpeechRecognitionClientBrowserInterface>
      receivers_;
  mojo::RemoteSet<media::mojom::SpeechRecognitionBrowserObserver> observers_;

  // Welm additions.
  int32_t caption_request_count_ = 0;
  std::string caption_language_request_;
};

}  // namespace speech

#endif  // CHROME_BROWSER_SPEECH_SPEECH_RECOGNITION_CLIENT_BROWSER_INTERFACE_H_
