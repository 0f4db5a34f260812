/*
 * Carries the speech recognition interfaces over message endpoints: audio and settings to the
 * recognizer, results and state to its client, and availability and preferences to the browser
 * observer. Each proxy method wraps its arguments in a message and sends it under the method's
 * index. Plain arguments go through the shared MakeCallMessage helper. Methods that take a
 * structure by pointer build their closure by hand, so that it can check the content and return
 * false before the implementation is called.
 */
#include "media/mojo/mojom/speech_recognition.mojom.h"

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/dispatch.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"

namespace media::mojom {
namespace {

// Both ends are included, and the enum must define kMinValue and kMaxValue. Only the range is
// tested: a number in a gap between enumerators would pass.
template <typename Enum>
bool InRange(Enum value) {
  return static_cast<int32_t>(value) >= static_cast<int32_t>(Enum::kMinValue) &&
         static_cast<int32_t>(value) <= static_cast<int32_t>(Enum::kMaxValue);
}

using mojo::internal::MakeCallMessage;
using Recognizer = SpeechRecognitionRecognizer;
using Client = SpeechRecognitionRecognizerClient;
using Observer = SpeechRecognitionBrowserObserver;

}  // namespace

// The overloads expose the check per enum type while the template stays local.
bool IsKnownEnumValue(SpeechRecognitionMode value) {
  return InRange(value);
}
bool IsKnownEnumValue(RecognizerClientType value) {
  return InRange(value);
}
bool IsKnownEnumValue(ConfidenceLevel value) {
  return InRange(value);
}
bool IsKnownEnumValue(AsrSwitchResult value) {
  return InRange(value);
}

// Ownership of the buffer passes from the caller to the closure and from there to the recognizer,
// with no copy of the samples.
void SpeechRecognitionRecognizerProxy::SendAudioToSpeechRecognitionService(
    AudioDataS16Ptr buffer) {
  endpoint()->Send(
      kSendAudioToSpeechRecognitionService,
      base::BindOnce(
          [](AudioDataS16Ptr buffer, void* impl) {
            // A null buffer is refused here, so the recognizer does not have to handle one.
            if (!buffer) {
              return false;
            }
            // The implementation arrives as an untyped pointer, so the cast is right only if the
            // message reaches an endpoint bound to a Recognizer.
            static_cast<Recognizer*>(impl)->SendAudioToSpeechRecognitionService(
                std::move(buffer));
            return true;
          },
          std::move(buffer)));
}

void SpeechRecognitionRecognizerProxy::MarkDone() {
  endpoint()->Send(kMarkDone,
                   MakeCallMessage<Recognizer, &Recognizer::MarkDone>());
}

void SpeechRecognitionRecognizerProxy::OnLanguageChanged(
    const std::string& language) {
  endpoint()->Send(
      kOnLanguageChanged,
      MakeCallMessage<Recognizer, &Recognizer::OnLanguageChanged, std::string>(
          language));
}

void SpeechRecognitionRecognizerProxy::OnMaskOffensiveWordsChanged(
    bool mask_offensive_words) {
  endpoint()->Send(
      kOnMaskOffensiveWordsChanged,
      MakeCallMessage<Recognizer, &Recognizer::OnMaskOffensiveWordsChanged,
                      bool>(mask_offensive_words));
}

// Sends the whole phrase list with each call, not a difference from the previous one.
void SpeechRecognitionRecognizerProxy::UpdateRecognitionContext(
    const std::vector<std::string>& phrases) {
  endpoint()->Send(
      kUpdateRecognitionContext,
      MakeCallMessage<Recognizer, &Recognizer::UpdateRecognitionContext,
                      std::vector<std::string>>(phrases));
}

// Sends a result along with a callback for the client's answer. The reply is wrapped by the
// endpoint under the same method index before it is bound, so what the client runs is the wrapper
// and not the caller's own callback.
void SpeechRecognitionRecognizerClientProxy::
    OnSpeechRecognitionRecognitionEvent(
        SpeechRecognitionResultPtr result,
        OnSpeechRecognitionRecognitionEventCallback reply) {
  endpoint()->Send(
      kOnSpeechRecognitionRecognitionEvent,
      base::BindOnce(
          [](SpeechRecognitionResultPtr result,
             OnSpeechRecognitionRecognitionEventCallback reply, void* impl) {
            // On this path the reply is destroyed with the closure's arguments, without having
            // been run here.
            if (!result) {
              return false;
            }
            static_cast<Client*>(impl)->OnSpeechRecognitionRecognitionEvent(
                std::move(result), std::move(reply));
            return true;
          },
          std::move(result),
          endpoint()->WrapReply(kOnSpeechRecognitionRecognitionEvent,
                                std::move(reply))));
}

// Has no arguments, so there is nothing to check on arrival.
void SpeechRecognitionRecognizerClientProxy::OnSpeechRecognitionStopped() {
  endpoint()->Send(
      kOnSpeechRecognitionStopped,
      MakeCallMessage<Client, &Client::OnSpeechRecognitionStopped>());
}

void SpeechRecognitionRecognizerClientProxy::OnSpeechRecognitionError() {
  endpoint()->Send(
      kOnSpeechRecognitionError,
      MakeCallMessage<Client, &Client::OnSpeechRecognitionError>());
}

// The event holds enums that travel as numbers, so its content is checked as well as the pointer.
void SpeechRecognitionRecognizerClientProxy::OnLanguageIdentificationEvent(
    LanguageIdentificationEventPtr event) {
  endpoint()->Send(
      kOnLanguageIdentificationEvent,
      base::BindOnce(
          [](LanguageIdentificationEventPtr event, void* impl) {
            // The null test has to come first, since the others dereference the event. The switch
            // result is optional: when absent it is accepted, when present it must be in range.
            if (!event || !IsKnownEnumValue(event->confidence_level) ||
                (event->asr_switch_result &&
                 !IsKnownEnumValue(*event->asr_switch_result))) {
              return false;
            }
            static_cast<Client*>(impl)->OnLanguageIdentificationEvent(
                std::move(event));
            return true;
          },
          std::move(event)));
}

// This method and the two below address the browser observer, whose method indices are separate
// from those of the recognizer and its client.
void SpeechRecognitionBrowserObserverProxy::
    SpeechRecognitionAvailabilityChanged(bool is_available) {
  endpoint()->Send(
      kSpeechRecognitionAvailabilityChanged,
      MakeCallMessage<Observer, &Observer::SpeechRecognitionAvailabilityChanged,
                      bool>(is_available));
}

void SpeechRecognitionBrowserObserverProxy::SpeechRecognitionLanguageChanged(
    const std::string& language) {
  endpoint()->Send(
      kSpeechRecognitionLanguageChanged,
      MakeCallMessage<Observer, &Observer::SpeechRecognitionLanguageChanged,
                      std::string>(language));
}

// Passes on the same kind of flag as OnMaskOffensiveWordsChanged(), but to the browser observer
// instead of the recognizer.
void SpeechRecognitionBrowserObserverProxy::
    SpeechRecognitionMaskOffensiveWordsChanged(bool mask_offensive_words) {
  endpoint()->Send(
      kSpeechRecognitionMaskOffensiveWordsChanged,
      MakeCallMessage<Observer,
                      &Observer::SpeechRecognitionMaskOffensiveWordsChanged,
                      bool>(mask_offensive_words));
}

}  // namespace media::mojom
