/*
 * Moves captions from a queue to a translator and brings the replies back to the controller. Push
 * queues a caption and pumps; the pump binds the translator if needed, pops one item and sends it
 * by the route of its source language. Both routes end in OnTranslated, which frees the queue's
 * slot, publishes a current reply and pumps again. Two guards keep old replies out: the generation
 * marks a reply stale but still lets it free the slot, while ClearQueue cuts the callbacks off
 * altogether.
 */
#include "chrome/browser/welm_captions/caption_translation_routing.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/apple_translate.h"
#include "chrome/browser/welm_captions/call_language_state.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "components/welm_captions/caption_languages.h"
#include "content/public/browser/web_contents.h"

namespace welm_captions {
namespace {

constexpr char kEnglish[] = "en";

PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

Profile* ProfileOf(const CallCaptionsTabHelper* controller) {
  content::WebContents* tab = controller->web_contents();
  return tab ? tab->GetBrowserContext() : nullptr;
}

}  // namespace

// static
CaptionTranslationRouting* CaptionTranslationRouting::CreateFor(
    CallCaptionsTabHelper* controller) {
  // The raw pointer is taken before the move, which leaves `routing` null; it stays valid for as
  // long as the controller keeps the routing.
  auto routing = std::make_unique<CaptionTranslationRouting>(controller);
  CaptionTranslationRouting* result = routing.get();
  controller->SetCaptionRouting(std::move(routing));
  return result;
}

// run_only_ is settled once, here: true for an off-the-record profile, false also when the tab has
// no profile. It is passed along with each preference read below.
CaptionTranslationRouting::CaptionTranslationRouting(
    CallCaptionsTabHelper* controller)
    : controller_(controller),
      run_only_(ProfileOf(controller) &&
                ProfileOf(controller)->IsOffTheRecord()) {}

CaptionTranslationRouting::~CaptionTranslationRouting() = default;

std::string CaptionTranslationRouting::EffectiveShowIn() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The operating system's recogniser writes captions as they are shown.
  if (controller_->language_state().route ==
      CallLanguageState::kRouteMacSpeech) {
    return std::string();
  }
  std::string value = GetCaptionShowIn(LocalState(), run_only_);
  // An empty result means that no conversion is wanted. A caption already in the chosen script
  // needs none, so "hi" chosen for a Hindi call gives an empty string; an index outside 0 to 2
  // skips the comparison and keeps the array access in range.
  const int32_t index = controller_->indic_index();
  if (index >= 0 && index < 3 && value == kIndicCaptionLanguages[index]) {
    return std::string();
  }
  return value;
}

void CaptionTranslationRouting::Push(bool is_final,
                                     const std::string& text,
                                     const std::string& source,
                                     int64_t entry_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  queue_.Push(is_final, text, source, entry_id);
  PumpTranslation();
}

void CaptionTranslationRouting::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ClearQueue();
  translator_.reset();
}

// Leaves the request callbacks alive, unlike ClearQueue: the reply to the item that is out must
// still arrive to free the slot, and OnTranslated then drops it by its generation.
void CaptionTranslationRouting::Invalidate() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  queue_.Invalidate();
}

void CaptionTranslationRouting::ReleaseTranslatorIfIdle(bool replay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (controller_->enabled() &&
      (controller_->translation_on() || !EffectiveShowIn().empty())) {
    return;
  }
  if (!translator_.is_bound()) {
    return;
  }
  // Both sources must be read before ClearQueue empties them. The unanswered final is older than
  // the queued ones, so it goes first: "one" out with "two" and "three" waiting replays as one,
  // two, three. Drafts are not replayed.
  std::vector<std::string> texts = queue_.TakeFinalTexts();
  if (pending_final_text_) {
    texts.insert(texts.begin(), *pending_final_text_);
  }
  ClearQueue();
  translator_.reset();
  if (replay) {
    for (const std::string& text : texts) {
      controller_->NotifyCaptionText(true, text);
    }
  }
}

void CaptionTranslationRouting::SetTranslatorBinderForTesting(
    TranslatorBinder binder) {
  binder_for_testing_ = std::move(binder);
}

void CaptionTranslationRouting::SetSpeechLibraryForTesting(
    const AppleSpeechLibrary* library) {
  library_overridden_ = true;
  library_for_testing_ = library;
}

void CaptionTranslationRouting::PumpTranslation() {
  // Binding comes before Pop, so a failed bind never leaves an item marked as out with nobody to
  // answer it. It also happens for captions of the operating system's route, whose English may
  // still need this translator.
  if (!translator_.is_bound() && !BindTranslator()) {
    return;
  }
  std::optional<CaptionQueue::Item> item = queue_.Pop();
  if (!item) {
    return;
  }
  int64_t entry_id = item->entry_id;
  if (item->is_final) {
    pending_final_text_ = item->text;
  } else {
    // A draft takes the id of the newest history entry at sending time, 0 if there is none. If a
    // final has been added by the time the reply comes, the ids differ and the history's draft is
    // left alone.
    entry_id = NewestEntryId();
  }
  const std::string translate_to = TranslateToPref();
  const std::string target =
      controller_->translation_on() ? translate_to : std::string();

  if (IsIndicCaptionLanguage(item->source)) {
    translator_->Render(
        item->text, item->source, EffectiveShowIn(), target,
        base::BindOnce(&CaptionTranslationRouting::OnTranslated,
                       request_weak_factory_.GetWeakPtr(), item->is_final,
                       item->generation, entry_id, item->text));
    return;
  }
  const AppleSpeechLibrary* library = SpeechLibrary();
  if (!library) {
    // Reported as a failure at once, without a posted task. OnTranslated pumps again, so waiting
    // items are worked off in nested calls.
    OnTranslated(item->is_final, item->generation, entry_id, item->text, false,
                 std::string(), std::string());
    return;
  }
  AppleTranslate(
      library, item->text, item->source, target,
      base::BindOnce(&CaptionTranslationRouting::TranslateEnglishToTarget,
                     request_weak_factory_.GetWeakPtr(), translate_to),
      base::BindOnce(&CaptionTranslationRouting::OnMacTranslated,
                     request_weak_factory_.GetWeakPtr(), item->is_final,
                     item->generation, entry_id, item->text));
}

bool CaptionTranslationRouting::BindTranslator() {
  speech::ChromeSpeechRecognitionService* service = nullptr;
  if (!binder_for_testing_) {
    Profile* profile = ProfileOf(controller_);
    service =
        profile ? speech::ChromeSpeechRecognitionService::GetForProfile(profile)
                : nullptr;
    if (!service) {
      // Nothing could answer the waiting captions, so they are dropped instead of piling up with
      // each Push.
      ClearQueue();
      return false;
    }
  }
  mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver =
      translator_.BindNewPipeAndPassReceiver();
  if (binder_for_testing_) {
    binder_for_testing_.Run(std::move(receiver));
  } else {
    service->BindWelmCaptionTranslator(std::move(receiver));
  }
  // A translator that is gone already would never answer the first request.
  if (!translator_.is_connected()) {
    OnTranslatorDisconnected();
    return false;
  }
  // Uses weak_factory_, since ClearQueue invalidates the request pointers while the translator may
  // stay bound; its disconnect must still be noticed after that.
  translator_.set_disconnect_handler(
      base::BindOnce(&CaptionTranslationRouting::OnTranslatorDisconnected,
                     weak_factory_.GetWeakPtr()));
  return true;
}

// Second leg of the operating system's route, from English on. The script is left empty, so just
// the translated half of the reply is passed on; `done` gets a failure if no translator is bound.
void CaptionTranslationRouting::TranslateEnglishToTarget(
    const std::string& target,
    const std::string& english,
    base::OnceCallback<void(bool ok, const std::string& result)> done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!translator_.is_bound()) {
    std::move(done).Run(false, std::string());
    return;
  }
  translator_->Render(
      english, kEnglish, std::string(), target,
      base::BindOnce(
          [](base::OnceCallback<void(bool, const std::string&)> done, bool ok,
             const std::string& shown, const std::string& translated) {
            std::move(done).Run(ok, translated);
          },
          std::move(done)));
}

void CaptionTranslationRouting::OnMacTranslated(bool is_final,
                                                uint64_t generation,
                                                int64_t entry_id,
                                                const std::string& text,
                                                int32_t status,
                                                const std::string& translated) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Written on each reply, so a later one with another status takes the install hint back.
  controller_->SetMacTranslationNeedsInstall(status ==
                                             kAppleTranslateNotInstalled);
  OnTranslated(is_final, generation, entry_id, text,
               status == kAppleTranslateTranslated, std::string(), translated);
}

void CaptionTranslationRouting::OnTranslated(bool is_final,
                                             uint64_t generation,
                                             int64_t entry_id,
                                             const std::string& text,
                                             bool ok,
                                             const std::string& shown,
                                             const std::string& translated) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Comes before the staleness check, because a stale reply ends the wait too; otherwise the queue
  // would stay blocked after Invalidate.
  queue_.OnReplied();
  pending_final_text_.reset();
  const bool stale = generation != queue_.generation();
  VLOG(1) << "Welm captions: rendered " << (is_final ? "final" : "draft")
          << ", " << shown.size() << " bytes shown, " << translated.size()
          << " bytes translated" << (ok ? "" : ", failed")
          << (stale ? ", stale" : "");

  if (!stale && controller_->enabled()) {
    const bool translation_on = controller_->translation_on();
    // Falls back to the recognised text when nothing was converted, as after a failure. A failure
    // is reported to observers just while translation is on, and no translation is kept for it.
    const std::string& display = shown.empty() ? text : shown;
    controller_->NotifyCaptionRendered(is_final, display, translated,
                                       translation_on && !ok);
    const std::string kept = ok && translation_on ? translated : std::string();
    CaptionHistory& history = controller_->history();
    if (is_final) {
      history.SetTranslation(entry_id, shown, kept);
    } else if (entry_id == NewestEntryId()) {
      history.SetDraft(display, kept);
    }
    controller_->NotifyHistoryChanged();
  }
  PumpTranslation();
}

void CaptionTranslationRouting::OnTranslatorDisconnected() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Mojo drops the callbacks of a broken pipe without running them, so the request that was out
  // gets no reply; clearing the queue ends its wait, and the next Push binds afresh.
  translator_.reset();
  ClearQueue();
}

void CaptionTranslationRouting::ClearQueue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  queue_.Clear();
  pending_final_text_.reset();
  // Without this, a late reply to an abandoned request would call OnReplied and free the slot of a
  // newer one, putting two requests out at once.
  request_weak_factory_.InvalidateWeakPtrs();
}

std::string CaptionTranslationRouting::TranslateToPref() const {
  return GetCaptionTranslateTo(LocalState(), run_only_);
}

int64_t CaptionTranslationRouting::NewestEntryId() const {
  const CaptionHistory& history = controller_->history();
  return history.empty() ? 0 : history.entries().back().id;
}

const AppleSpeechLibrary* CaptionTranslationRouting::SpeechLibrary() const {
  // The flag is separate from the pointer because null is itself a meaningful override: no
  // library.
  return library_overridden_ ? library_for_testing_ : AppleSpeechLibrary::Get();
}

}  // namespace welm_captions
