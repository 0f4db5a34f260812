/*
 * Turns calls on three speech recognition proxies into messages. A method packs its arguments into
 * a closure that expects the implementation as a void pointer, then gives it to endpoint()->Send
 * with the method's index. The hand-written closures check their arguments when they run at the
 * receiving end, and return false instead of calling the implementation if a handle or option is
 * bad. Service methods that pass a single pipe end share MakeHandleMessage, while those that pass
 * plain data use MakeCallMessage.
 */
#include "media/mojo/mojom/speech_recognition_service.mojom.h"

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/dispatch.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"

namespace media::mojom {
namespace {

using mojo::internal::MakeCallMessage;
using Service = SpeechRecognitionService;

// Handles of the service's messages must be valid; nothing else in them can be
// malformed once they are typed.
template <auto kMethod, typename Pending>
mojo::internal::Message MakeHandleMessage(Pending pending) {
  // The pipe end is bound now and impl is left open for the dispatcher to fill in. kMethod is a
  // template argument, so the lambda needs no capture, which base::BindOnce would not accept.
  return base::BindOnce(
      [](Pending pending, void* impl) {
        if (!pending.is_valid()) {
          return false;
        }
        (static_cast<Service*>(impl)->*kMethod)(std::move(pending));
        return true;
      },
      std::move(pending));
}

}  // namespace

void SpeechRecognitionContextProxy::BindRecognizer(
    mojo::PendingReceiver<SpeechRecognitionRecognizer> receiver,
    mojo::PendingRemote<SpeechRecognitionRecognizerClient> client,
    SpeechRecognitionOptionsPtr options,
    BindRecognizerCallback callback) {
  // The closure carries the request, and WrapReply turns the callback into one that sends the bool
  // back under the same method index.
  endpoint()->Send(
      kBindRecognizer,
      base::BindOnce(
          [](mojo::PendingReceiver<SpeechRecognitionRecognizer> receiver,
             mojo::PendingRemote<SpeechRecognitionRecognizerClient> client,
             SpeechRecognitionOptionsPtr options,
             BindRecognizerCallback callback, void* impl) {
            // The null test on options has to stay ahead of the enum tests, which dereference it.
            // With null options, the third condition is already true and the last two are not
            // evaluated.
            if (!receiver.is_valid() || !client.is_valid() || !options ||
                !IsKnownEnumValue(options->recognition_mode) ||
                !IsKnownEnumValue(options->recognizer_client_type)) {
              return false;
            }
            // The cast has to name the very interface whose pointer was turned into void*, since
            // no adjustment between base classes can happen here.
            static_cast<SpeechRecognitionContext*>(impl)->BindRecognizer(
                std::move(receiver), std::move(client), std::move(options),
                std::move(callback));
            return true;
          },
          std::move(receiver), std::move(client), std::move(options),
          endpoint()->WrapReply(kBindRecognizer, std::move(callback))));
}

void SpeechRecognitionServiceProxy::BindSpeechRecognitionContext(
    mojo::PendingReceiver<SpeechRecognitionContext> context) {
  // Has to come before the move below, which empties context. It ties the new pipe to this one, so
  // that an idle timeout doesn't reset the remote while the new pipe lives.
  BindThrough(context);
  endpoint()->Send(kBindSpeechRecognitionContext,
                   MakeHandleMessage<&Service::BindSpeechRecognitionContext>(
                       std::move(context)));
}

void SpeechRecognitionServiceProxy::SetSodaPaths(
    const base::FilePath& binary_path,
    const std::map<std::string, base::FilePath>& config_paths,
    const std::string& primary_language_name) {
  // The argument types are spelled out as values although the method takes references, because the
  // message is run after this call may have returned.
  endpoint()->Send(
      kSetSodaPaths,
      MakeCallMessage<Service, &Service::SetSodaPaths, base::FilePath,
                      std::map<std::string, base::FilePath>, std::string>(
          binary_path, config_paths, primary_language_name));
}

void SpeechRecognitionServiceProxy::SetSodaParams(bool mask_offensive_words) {
  endpoint()->Send(kSetSodaParams,
                   MakeCallMessage<Service, &Service::SetSodaParams, bool>(
                       mask_offensive_words));
}

void SpeechRecognitionServiceProxy::BindWelmCaptionTranslator(
    mojo::PendingReceiver<WelmCaptionTranslator> receiver) {
  BindThrough(receiver);
  endpoint()->Send(kBindWelmCaptionTranslator,
                   MakeHandleMessage<&Service::BindWelmCaptionTranslator>(
                       std::move(receiver)));
}

void SpeechRecognitionServiceProxy::BindWelmAudioTapSource(
    mojo::PendingRemote<WelmAudioTapSource> tap_source) {
  BindThrough(tap_source);
  endpoint()->Send(kBindWelmAudioTapSource,
                   MakeHandleMessage<&Service::BindWelmAudioTapSource>(
                       std::move(tap_source)));
}

void SpeechRecognitionClientBrowserInterfaceProxy::
    BindSpeechRecognitionBrowserObserver(
        mojo::PendingRemote<SpeechRecognitionBrowserObserver> observer) {
  // Written out in full because MakeHandleMessage casts impl to SpeechRecognitionService, which
  // would be the wrong type for this interface.
  endpoint()->Send(
      kBindSpeechRecognitionBrowserObserver,
      base::BindOnce(
          [](mojo::PendingRemote<SpeechRecognitionBrowserObserver> observer,
             void* impl) {
            if (!observer.is_valid()) {
              return false;
            }
            static_cast<SpeechRecognitionClientBrowserInterface*>(impl)
                ->BindSpeechRecognitionBrowserObserver(std::move(observer));
            return true;
          },
          std::move(observer)));
}

}  // namespace media::mojom
