// Stand-in for the platform's media.mojom speech recognition interfaces: the
// recogniser, its client, the browser observer of caption availability, and
// their structs.
#ifndef MEDIA_MOJO_MOJOM_SPEECH_RECOGNITION_MOJOM_H_
#define MEDIA_MOJO_MOJOM_SPEECH_RECOGNITION_MOJOM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "media/mojo/mojom/audio_data.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace media::mojom {

// kMinValue and kMaxValue share the numbers of kUnknown and kCaption, so a switch over this enum
// can't list them as cases of their own. A mode added after kCaption has to move kMaxValue with
// it. The fixed int32_t base lets a variable hold a number that has no enumerator, which is why a
// received value is checked with IsKnownEnumValue.
enum class SpeechRecognitionMode : int32_t {
  kUnknown = 0,
  kIme = 1,
  kCaption = 2,
  kMinValue = 0,
  kMaxValue = 2,
};

enum class RecognizerClientType : int32_t {
  kUnknown = 0,
  kDictation = 1,
  kLiveCaption = 2,
  kProjector = 3,
  kCastModerator = 4,
  kMinValue = 0,
  kMaxValue = 4,
};

enum class ConfidenceLevel : int32_t {
  kUnknown = 0,
  kNotConfident = 1,
  kConfident = 2,
  kHighlyConfident = 3,
  kMinValue = 0,
  kMaxValue = 3,
};

// The result of a switch between recognition languages, carried as an optional in
// LanguageIdentificationEvent. There, kDefaultNoSwitch (0) is a stated result, while an unset
// optional means that no result was given.
enum class AsrSwitchResult : int32_t {
  kDefaultNoSwitch = 0,
  kSwitchSucceeded = 1,
  kSwitchFailed = 2,
  kSwitchSkiped = 3,
  kMinValue = 0,
  kMaxValue = 3,
};

// One overload per enum lets a message check use the same call for each type.
// SpeechRecognitionContextProxy::BindRecognizer applies the first two to the options before the
// implementation sees them.
bool IsKnownEnumValue(SpeechRecognitionMode value);
bool IsKnownEnumValue(RecognizerClientType value);
bool IsKnownEnumValue(ConfidenceLevel value);
bool IsKnownEnumValue(AsrSwitchResult value);

struct SpeechRecognitionOptions {
  static std::unique_ptr<SpeechRecognitionOptions> New() {
    return std::make_unique<SpeechRecognitionOptions>();
  }
  // Copies through the implicit copy constructor, so a field added below is cloned without a
  // change here. BindRecognizer takes the options by unique_ptr and leaves the caller without
  // them; clone first if they are needed again.
  std::unique_ptr<SpeechRecognitionOptions> Clone() const {
    return std::make_unique<SpeechRecognitionOptions>(*this);
  }

  // New() takes no arguments, so these initialisers decide what a caller gets for a field it
  // doesn't set: formatting is on, both other switches are off, and the mode and client type are
  // kUnknown.
  SpeechRecognitionMode recognition_mode = SpeechRecognitionMode::kUnknown;
  bool enable_formatting = true;
  // An unset language differs from an empty string, so test has_value() before reading it.
  std::optional<std::string> language;
  bool is_server_based = false;
  RecognizerClientType recognizer_client_type = RecognizerClientType::kUnknown;
  bool skip_continuously_empty_audio = false;
};
using SpeechRecognitionOptionsPtr = std::unique_ptr<SpeechRecognitionOptions>;

struct SpeechRecognitionResult {
  static std::unique_ptr<SpeechRecognitionResult> New(std::string transcription,
                                                      bool is_final) {
    auto result = std::make_unique<SpeechRecognitionResult>();
    // The parameter is taken by value and then moved, so a caller passing a temporary pays for no
    // copy of the text.
    result->transcription = std::move(transcription);
    result->is_final = is_final;
    return result;
  }

  std::string transcription;
  bool is_final = false;
};
using SpeechRecognitionResultPtr = std::unique_ptr<SpeechRecognitionResult>;

struct LanguageIdentificationEvent {
  // The trailing argument defaults to nullopt, so an event that only reports a language and its
  // confidence can leave it out.
  static std::unique_ptr<LanguageIdentificationEvent> New(
      std::string language,
      ConfidenceLevel confidence_level,
      std::optional<AsrSwitchResult> asr_switch_result = std::nullopt) {
    auto event = std::make_unique<LanguageIdentificationEvent>();
    event->language = std::move(language);
    event->confidence_level = confidence_level;
    event->asr_switch_result = asr_switch_result;
    return event;
  }

  std::string language;
  ConfidenceLevel confidence_level = ConfidenceLevel::kUnknown;
  std::optional<AsrSwitchResult> asr_switch_result;
};
using LanguageIdentificationEventPtr =
    std::unique_ptr<LanguageIdentificationEvent>;

// Declared ahead because Proxy_ names the proxy inside the interface, while the proxy derives from
// the interface and can be defined only after it.
class SpeechRecognitionRecognizerProxy;
class SpeechRecognitionRecognizer {
 public:
  // Also the key that GenericPendingReceiver stores and BinderMapWithContext looks up, so two
  // interfaces with the same string would replace each other's binder.
  static constexpr char Name_[] = "media.mojom.SpeechRecognitionRecognizer";
  using Proxy_ = SpeechRecognitionRecognizerProxy;
  // Numbered from 0 in the order of the virtual methods below. Both ends of a pipe have to agree
  // on the numbers, so new messages belong at the end.
  enum MethodIndex : uint32_t {
    kSendAudioToSpeechRecognitionService = 0,
    kMarkDone = 1,
    kOnLanguageChanged = 2,
    kOnMaskOffensiveWordsChanged = 3,
    kUpdateRecognitionContext = 4,
  };

  virtual ~SpeechRecognitionRecognizer() = default;
  // None of the methods here has a reply callback, so a sender learns nothing from the call
  // itself. Results arrive on the SpeechRecognitionRecognizerClient that was handed over in the
  // same BindRecognizer call.
  virtual void SendAudioToSpeechRecognitionService(AudioDataS16Ptr buffer) = 0;
  virtual void MarkDone() = 0;
  virtual void OnLanguageChanged(const std::string& language) = 0;
  virtual void OnMaskOffensiveWordsChanged(bool mask_offensive_words) = 0;
  virtual void UpdateRecognitionContext(
      const std::vector<std::string>& phrases) = 0;
};

class SpeechRecognitionRecognizerClientProxy;
class SpeechRecognitionRecognizerClient {
 public:
  static constexpr char Name_[] =
      "media.mojom.SpeechRecognitionRecognizerClient";
  using Proxy_ = SpeechRecognitionRecognizerClientProxy;
  enum MethodIndex : uint32_t {
    kOnSpeechRecognitionRecognitionEvent = 0,
    kOnSpeechRecognitionStopped = 1,
    kOnSpeechRecognitionError = 2,
    kOnLanguageIdentificationEvent = 3,
  };
  using OnSpeechRecognitionRecognitionEventCallback =
      base::OnceCallback<void(bool continue_recognition)>;

  virtual ~SpeechRecognitionRecognizerClient() = default;
  // The implementation owns both the result and the reply. The reply is a OnceCallback: it can be
  // run once, possibly after this method has returned, and its bool tells the recogniser whether
  // to go on.
  virtual void OnSpeechRecognitionRecognitionEvent(
      SpeechRecognitionResultPtr result,
      OnSpeechRecognitionRecognitionEventCallback reply) = 0;
  virtual void OnSpeechRecognitionStopped() = 0;
  virtual void OnSpeechRecognitionError() = 0;
  virtual void OnLanguageIdentificationEvent(
      LanguageIdentificationEventPtr event) = 0;
};

class SpeechRecognitionBrowserObserverProxy;
class SpeechRecognitionBrowserObserver {
 public:
  static constexpr char Name_[] =
      "media.mojom.SpeechRecognitionBrowserObserver";
  using Proxy_ = SpeechRecognitionBrowserObserverProxy;
  enum MethodIndex : uint32_t {
    kSpeechRecognitionAvailabilityChanged = 0,
    kSpeechRecognitionLanguageChanged = 1,
    kSpeechRecognitionMaskOffensiveWordsChanged = 2,
  };

  virtual ~SpeechRecognitionBrowserObserver() = default;
  // Like the other two notifications, this one carries the new value itself, so an observer needs
  // no call back to the browser to learn it.
  virtual void SpeechRecognitionAvailabilityChanged(bool is_available) = 0;
  virtual void SpeechRecognitionLanguageChanged(
      const std::string& language) = 0;
  virtual void SpeechRecognitionMaskOffensiveWordsChanged(
      bool mask_offensive_words) = 0;
};

// The sending end. It implements the interface, so callers write ordinary method calls, and it
// inherits InterfaceProxy's constructors because it adds no state of its own.
class SpeechRecognitionRecognizerProxy : public SpeechRecognitionRecognizer,
                                         public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void SendAudioToSpeechRecognitionService(AudioDataS16Ptr buffer) override;
  void MarkDone() override;
  void OnLanguageChanged(const std::string& language) override;
  void OnMaskOffensiveWordsChanged(bool mask_offensive_words) override;
  void UpdateRecognitionContext(
      const std::vector<std::string>& phrases) override;
};

class SpeechRecognitionRecognizerClientProxy
    : public SpeechRecognitionRecognizerClient,
      public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void OnSpeechRecognitionRecognitionEvent(
      SpeechRecognitionResultPtr result,
      OnSpeechRecognitionRecognitionEventCallback reply) override;
  void OnSpeechRecognitionStopped() override;
  void OnSpeechRecognitionError() override;
  void OnLanguageIdentificationEvent(
      LanguageIdentificationEventPtr event) override;
};

class SpeechRecognitionBrowserObserverProxy
    : public SpeechRecognitionBrowserObserver,
      public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void SpeechRecognitionAvailabilityChanged(bool is_available) override;
  void SpeechRecognitionLanguageChanged(const std::string& language) override;
  void SpeechRecognitionMaskOffensiveWordsChanged(
      bool mask_offensive_words) override;
};

}  // namespace media::mojom

#endif  // MEDIA_MOJO_MOJOM_SPEECH_RECOGNITION_MOJOM_H_
