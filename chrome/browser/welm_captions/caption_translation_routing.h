// CaptionTranslationRouting takes a tab's captions that are to be translated
// or shown in another script, queues them and sends them one at a time to the
// translator their language needs: the speech utility process's caption
// translator for Hindi, Tamil and Bengali, the operating system's translation
// (then the caption translator from English on) for the others. Current
// replies are shown through the controller's observers and kept in its
// history. Owned by the tab's CallCaptionsTabHelper; UI thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_TRANSLATION_ROUTING_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_TRANSLATION_ROUTING_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_queue.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm_captions {

struct AppleSpeechLibrary;

class CaptionTranslationRouting : public CallCaptionsTabHelper::CaptionRouting {
 public:
  using TranslatorBinder = base::RepeatingCallback<void(
      mojo::PendingReceiver<media::mojom::WelmCaptionTranslator>)>;

  // Makes the routing of `controller` and hands it over to it.
  static CaptionTranslationRouting* CreateFor(
      CallCaptionsTabHelper* controller);

  explicit CaptionTranslationRouting(CallCaptionsTabHelper* controller);
  CaptionTranslationRouting(const CaptionTranslationRouting&) = delete;
  CaptionTranslationRouting& operator=(const CaptionTranslationRouting&) =
      delete;
  ~CaptionTranslationRouting() override;

  // CallCaptionsTabHelper::CaptionRouting:
  std::string EffectiveShowIn() override;
  void Push(bool is_final,
            const std::string& text,
            const std::string& source,
            int64_t entry_id) override;
  void Clear() override;
  void ClearQueue() override;
  void Invalidate() override;
  void ReleaseTranslatorIfIdle(bool replay) override;

  const CaptionQueue& queue() const { return queue_; }
  bool translator_bound() const { return translator_.is_bound(); }

  // Translators are bound through `binder` instead of the profile's speech
  // recognition service.
  void SetTranslatorBinderForTesting(TranslatorBinder binder);
  // `library` stands for the published speech library table (null: none).
  void SetSpeechLibraryForTesting(const AppleSpeechLibrary* library);

 private:
  void PumpTranslation();
  bool BindTranslator();
  void TranslateEnglishToTarget(
      const std::string& target,
      const std::string& english,
      base::OnceCallback<void(bool ok, const std::string& result)> done);
  void OnMacTranslated(bool is_final,
                       uint64_t generation,
                       int64_t entry_id,
                       const std::string& text,
                       int32_t status,
                       const std::string& translated);
  void OnTranslated(bool is_final,
                    uint64_t generation,
                    int64_t entry_id,
                    const std::string& text,
                    bool ok,
                    const std::string& shown,
                    const std::string& translated);
  void OnTranslatorDisconnected();
  std::string TranslateToPref() const;
  int64_t NewestEntryId() const;
  const AppleSpeechLibrary* SpeechLibrary() const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<CallCaptionsTabHelper> controller_;
  const bool run_only_;
  CaptionQueue queue_;
  // The text of the final whose reply is awaited.
  std::optional<std::string> pending_final_text_;
  mojo::Remote<media::mojom::WelmCaptionTranslator> translator_;
  TranslatorBinder binder_for_testing_;
  bool library_overridden_ = false;
  raw_ptr<const AppleSpeechLibrary> library_for_testing_ = nullptr;

  // Replies to requests sent before the last clearing; invalidated there, so
  // that an abandoned request never ends the wait of a later one.
  base::WeakPtrFactory<CaptionTranslationRouting> request_weak_factory_{this};
  base::WeakPtrFactory<CaptionTranslationRouting> weak_factory_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_TRANSLATION_ROUTING_H_
