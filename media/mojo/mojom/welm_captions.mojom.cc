/*
 * Turns calls on the caption interfaces into messages. A proxy method binds its arguments into a
 * callback and sends it through its endpoint under the method's index; when run with an `impl`
 * pointer, the callback casts that pointer to the interface and calls the same method on it. The
 * returned bool tells whether the message was valid. Methods with a result also wrap the caller's
 * reply callback under the same index, so a reply can be checked before the caller sees it.
 */
#include "media/mojo/mojom/welm_captions.mojom.h"

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"

namespace media::mojom {

// Compares the underlying integers, so a value cast from outside the enumerators is caught: 2
// passes, 3 and -1 do not.
bool IsKnownEnumValue(PageBatchStatus value) {
  return static_cast<int32_t>(value) >=
             static_cast<int32_t>(PageBatchStatus::kMinValue) &&
         static_cast<int32_t>(value) <=
             static_cast<int32_t>(PageBatchStatus::kMaxValue);
}

namespace {

// Judges the status alone; a translation list of any length passes.
bool ValidateTranslatePageBatchReply(
    const PageBatchStatus& status,
    const std::vector<std::optional<std::string>>&) {
  return IsKnownEnumValue(status);
}

}  // namespace

void WelmAudioTapProxy::SendAudio(const std::vector<float>& samples) {
  // BindOnce stores its own copy of the samples, so the caller's vector need not outlive this
  // call.
  endpoint()->Send(kSendAudio,
                   base::BindOnce(
                       [](std::vector<float> samples, void* impl) {
                         static_cast<WelmAudioTap*>(impl)->SendAudio(samples);
                         return true;
                       },
                       samples));
}

void WelmAudioTapSourceProxy::OpenTap(const std::string& language,
                                      mojo::PendingReceiver<WelmAudioTap> tap) {
  endpoint()->Send(kOpenTap,
                   base::BindOnce(
                       [](std::string language,
                          mojo::PendingReceiver<WelmAudioTap> tap, void* impl) {
                         // A default-constructed receiver ends here. Returning false refuses the
                         // message before OpenTap runs, which is what lets implementations use
                         // `tap` without checking it.
                         if (!tap.is_valid()) {
                           return false;
                         }
                         static_cast<WelmAudioTapSource*>(impl)->OpenTap(
                             language, std::move(tap));
                         return true;
                       },
                       language, std::move(tap)));
}

void WelmCaptionTranslatorProxy::Render(const std::string& text,
                                        const std::string& source,
                                        const std::string& script,
                                        const std::string& target,
                                        RenderCallback callback) {
  // The reply is a bool and two strings, with no range to check, so WrapReply gets no validator
  // here.
  endpoint()->Send(
      kRender, base::BindOnce(
                   [](std::string text, std::string source, std::string script,
                      std::string target, RenderCallback callback, void* impl) {
                     static_cast<WelmCaptionTranslator*>(impl)->Render(
                         text, source, script, target, std::move(callback));
                     return true;
                   },
                   text, source, script, target,
                   endpoint()->WrapReply(kRender, std::move(callback))));
}

void WelmCaptionTranslatorProxy::TranslatePageBatch(
    const std::string& source,
    const std::string& target,
    const std::vector<std::string>& texts,
    TranslatePageBatchCallback callback) {
  // The validator passed to WrapReply guards the way back: a reply whose status is, say, 3 is
  // refused and the caller's callback does not run.
  endpoint()->Send(
      kTranslatePageBatch,
      base::BindOnce(
          [](std::string source, std::string target,
             std::vector<std::string> texts,
             TranslatePageBatchCallback callback, void* impl) {
            static_cast<WelmCaptionTranslator*>(impl)->TranslatePageBatch(
                source, target, texts, std::move(callback));
            return true;
          },
          source, target, texts,
          endpoint()->WrapReply(kTranslatePageBatch, std::move(callback),
                                &ValidateTranslatePageBatchReply)));
}

void WelmCaptionTranslatorProxy::ReleasePageModel() {
  // Nothing is bound and no reply is wrapped, so the caller gets no signal that the release has
  // happened.
  endpoint()->Send(
      kReleasePageModel, base::BindOnce([](void* impl) {
        static_cast<WelmCaptionTranslator*>(impl)->ReleasePageModel();
        return true;
      }));
}

}  // namespace media::mojom
