// Stand-in for the platform's media.mojom.SpeechRecognitionService and
// SpeechRecognitionContext (the speech utility process's entry points), with
// the two messages the captions append to the service, and
// media.mojom.SpeechRecognitionClientBrowserInterface (renderers' observers of
// availability).
#ifndef MEDIA_MOJO_MOJOM_SPEECH_RECOGNITION_SERVICE_MOJOM_H_
#define MEDIA_MOJO_MOJOM_SPEECH_RECOGNITION_SERVICE_MOJOM_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "media/mojo/mojom/speech_recognition.mojom.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace media::mojom {

// Proxy_ below needs the name before the class can be defined, as the proxy derives from the
// interface.
class SpeechRecognitionContextProxy;
class SpeechRecognitionContext {
 public:
  static constexpr char Name_[] = "media.mojom.SpeechRecognitionContext";
  using Proxy_ = SpeechRecognitionContextProxy;
  enum MethodIndex : uint32_t { kBindRecognizer = 0 };
  using BindRecognizerCallback =
      base::OnceCallback<void(bool is_multichannel_supported)>;

  virtual ~SpeechRecognitionContext() = default;
  // Sets up one recognition session: audio comes in on receiver and results go out on client. Both
  // ends must be valid, options must be non-null and its two enums must hold known values;
  // otherwise the message is refused and neither this method nor the callback runs.
  virtual void BindRecognizer(
      mojo::PendingReceiver<SpeechRecognitionRecognizer> receiver,
      mojo::PendingRemote<SpeechRecognitionRecognizerClient> client,
      SpeechRecognitionOptionsPtr options,
      BindRecognizerCallback callback) = 0;
};

class SpeechRecognitionServiceProxy;
class SpeechRecognitionService {
 public:
  static constexpr char Name_[] = "media.mojom.SpeechRecognitionService";
  using Proxy_ = SpeechRecognitionServiceProxy;
  // The two caption messages take 3 and 4, after the other three, so 0 to 2 keep their meaning.
  // The index travels with the message, so renumbering one end alone would send calls to the wrong
  // method.
  enum MethodIndex : uint32_t {
    kBindSpeechRecognitionContext = 0,
    kSetSodaPaths = 1,
    kSetSodaParams = 2,
    kBindWelmCaptionTranslator = 3,
    kBindWelmAudioTapSource = 4,
  };

  virtual ~SpeechRecognitionService() = default;
  // Each call brings a new pipe, so one service can serve several contexts. An invalid end is
  // refused before the implementation is reached.
  virtual void BindSpeechRecognitionContext(
      mojo::PendingReceiver<SpeechRecognitionContext> context) = 0;
  // Sends the binary, the configurations and the primary language in one message, so an
  // implementation never sees a new binary path paired with old configurations. The map holds one
  // path per key.
  virtual void SetSodaPaths(
      const base::FilePath& binary_path,
      const std::map<std::string, base::FilePath>& config_paths,
      const std::string& primary_language_name) = 0;
  virtual void SetSodaParams(bool mask_offensive_words) = 0;
  // The caller keeps the remote end and makes the calls, and the service implements the
  // translator.
  virtual void BindWelmCaptionTranslator(
      mojo::PendingReceiver<WelmCaptionTranslator> receiver) = 0;
  // The direction is the reverse of BindWelmCaptionTranslator: the service receives the remote and
  // makes the calls, while the sender implements the source.
  virtual void BindWelmAudioTapSource(
      mojo::PendingRemote<WelmAudioTapSource> tap_source) = 0;
};

class SpeechRecognitionClientBrowserInterfaceProxy;
class SpeechRecognitionClientBrowserInterface {
 public:
  static constexpr char Name_[] =
      "media.mojom.SpeechRecognitionClientBrowserInterface";
  using Proxy_ = SpeechRecognitionClientBrowserInterfaceProxy;
  enum MethodIndex : uint32_t { kBindSpeechRecognitionBrowserObserver = 0 };

  virtual ~SpeechRecognitionClientBrowserInterface() = default;
  // The observer passed in is the end that the browser calls, so the caller must keep the matching
  // receiver bound for as long as it wants notifications.
  virtual void BindSpeechRecognitionBrowserObserver(
      mojo::PendingRemote<SpeechRecognitionBrowserObserver> observer) = 0;
};

// Its one method sends a reply callback along, unlike the methods of the other two proxies in this
// header.
class SpeechRecognitionContextProxy : public SpeechRecognitionContext,
                                      public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void BindRecognizer(
      mojo::PendingReceiver<SpeechRecognitionRecognizer> receiver,
      mojo::PendingRemote<SpeechRecognitionRecognizerClient> client,
      SpeechRecognitionOptionsPtr options,
      BindRecognizerCallback callback) override;
};

// Its three Bind methods register the passed pipe with BindThrough before sending it, which keeps
// an idle-tracked remote to the service bound while such a pipe is in use. The two SetSoda methods
// carry only data and hold nothing open.
class SpeechRecognitionServiceProxy : public SpeechRecognitionService,
                                      public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void BindSpeechRecognitionContext(
      mojo::PendingReceiver<SpeechRecognitionContext> context) override;
  void SetSodaPaths(const base::FilePath& binary_path,
                    const std::map<std::string, base::FilePath>& config_paths,
                    const std::string& primary_language_name) override;
  void SetSodaParams(bool mask_offensive_words) override;
  void BindWelmCaptionTranslator(
      mojo::PendingReceiver<WelmCaptionTranslator> receiver) override;
  void BindWelmAudioTapSource(
      mojo::PendingRemote<WelmAudioTapSource> tap_source) override;
};

class SpeechRecognitionClientBrowserInterfaceProxy
    : public SpeechRecognitionClientBrowserInterface,
      public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void BindSpeechRecognitionBrowserObserver(
      mojo::PendingRemote<SpeechRecognitionBrowserObserver> observer) override;
};

}  // namespace media::mojom

#endif  // MEDIA_MOJO_MOJOM_SPEECH_RECOGNITION_SERVICE_MOJOM_H_
