/*
 * Runs live captions for one browser tab and keeps at most one tab captioning at a time through a
 * pointer shared by all tabs. Turning captions on claims that pointer, stops the previous tab,
 * installs a provider of audio taps in the profile's speech service and asks the recognition
 * client for captions. Text then arrives either from that client or from operating-system
 * captioners behind the taps; both ways meet in `OnCaptionResult`, which updates the history,
 * tells the observers and feeds the optional routing object. Media, capture and navigation events
 * decide whether captions may start and when they must stop. Language changes update the client's
 * request, the routing and the model packs marked as in use together.
 */
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/welm_captions/apple_captioner.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/spoken_language_id.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "content/public/browser/page.h"
#include "content/public/browser/web_contents.h"

namespace welm_captions {
namespace {

// Hands the rectangles that the tab's media players report to its controller.
class VideoRectHook final
    : public content::MediaWebContentsObserver::WelmVideoRectHook {
 public:
  // The hook keeps no state and looks the helper up for each report, so one instance serves all
  // tabs, and a tab without a helper is ignored.
  void OnVideoRect(content::WebContents* web_contents,
                   const content::MediaPlayerId& player,
                   const std::optional<gfx::Rect>& rect) override {
    if (auto* controller =
            CallCaptionsTabHelper::FromWebContents(web_contents)) {
      controller->OnVideoRect(player, rect);
    }
  }
};

}  // namespace

namespace {

// Returns a reference so that callers can assign the pointer as well as read it. A helper must
// clear it before it goes away, but only while it still points to that helper.
CallCaptionsTabHelper*& CaptioningTab() {
  static CallCaptionsTabHelper* captioning_tab = nullptr;
  return captioning_tab;
}

// A rectangle at 10,20 that is 640 wide and 360 high becomes "10,20 640x360".
std::string RectText(const std::optional<gfx::Rect>& rect) {
  if (!rect) {
    return "unknown";
  }
  return std::to_string(rect->x()) + "," + std::to_string(rect->y()) + " " +
         std::to_string(rect->width()) + "x" + std::to_string(rect->height());
}

Profile* ProfileOf(content::WebContents* tab) {
  return tab->GetBrowserContext();
}

speech::SpeechRecognitionClientBrowserInterface* ClientInterfaceOf(
    content::WebContents* tab) {
  Profile* profile = ProfileOf(tab);
  return profile
             ? speech::SpeechRecognitionClientBrowserInterface::GetForProfile(
                   profile)
             : nullptr;
}

PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

}  // namespace

// One audio tap of the speech utility process, served by an operating-system
// captioner.
struct CallCaptionsTabHelper::Tap {
  // The parameter hides the member of the same name and has been moved from by the time `receiver`
  // is built, hence `this->`. `captioner` must stay declared before `receiver`: it has to exist
  // first, and on destruction the receiver then closes before the object it calls is gone.
  explicit Tap(std::unique_ptr<AppleCaptioner> captioner)
      : captioner(std::move(captioner)), receiver(this->captioner.get()) {}

  std::unique_ptr<AppleCaptioner> captioner;
  mojo::Receiver<media::mojom::WelmAudioTap> receiver;
};

CallCaptionsTabHelper::CallCaptionsTabHelper(content::WebContents* web_contents)
    : content::WebContentsUserData<CallCaptionsTabHelper>(*web_contents),
      content::WebContentsObserver(web_contents),
      web_contents_(web_contents),
      capture_indicator_(MediaStreamCaptureIndicator::GetInstance()),
      off_the_record_(ProfileOf(web_contents) &&
                      ProfileOf(web_contents)->IsOffTheRecord()) {
  // The current state is read directly because the observation below reports only later changes; a
  // tab may already be in a call when the helper is created.
  in_call_ = capture_indicator_->IsCapturingAudio(web_contents);
  capture_observation_.Observe(capture_indicator_);
  main_origin_ = web_contents->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  media_table_.SetTabMuted(web_contents->IsAudioMuted(),
                           base::TimeTicks::Now());
  // The hook belongs to the whole process, so only the first helper installs it.
  if (!content::MediaWebContentsObserver::GetWelmVideoRectHook()) {
    content::MediaWebContentsObserver::SetWelmVideoRectHook(
        std::make_unique<VideoRectHook>());
  }
  AppleSpeechLibrary::PostStartLoadingOnce();
}

CallCaptionsTabHelper::~CallCaptionsTabHelper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Done first so that callbacks bound to this helper, such as the tap source provider, find a
  // null pointer while the rest is torn down.
  weak_factory_.InvalidateWeakPtrs();
  if (CaptioningTab() == this) {
    CaptioningTab() = nullptr;
  }
  // Marks are taken back only if this tab set them, since the store is reached through a global
  // accessor and may hold another tab's marks.
  if (packs_marked_) {
    CaptionModelStore* store = GetCaptionModelStore();
    for (ModelPackId pack :
         {kLanguageIdPack, kCaptionsPack, kToEnglishPack, kFromEnglishPack}) {
      store->SetInUse(pack, false);
    }
  }
}

// static
CallCaptionsTabHelper* CallCaptionsTabHelper::captioning_tab() {
  return CaptioningTab();
}

content::WebContents* CallCaptionsTabHelper::tab() const {
  return web_contents_;
}

// Turning on works only while the tab is in a call, is audible or has active media; otherwise
// `enabled_` keeps its value. Turning off works in any state. Observers are notified even when
// nothing changed, so a refused request is also answered with the current state.
void CallCaptionsTabHelper::SetEnabled(bool enable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool was = enabled_;
  const bool eligible = in_call_ || audible_ ||
                        media_table_.IsMediaActive(base::TimeTicks::Now());

  if (enable && !was && eligible) {
    CallCaptionsTabHelper* previous = CaptioningTab();
    // Claimed before the previous tab is stopped. If tab B takes over from tab A, A's nested
    // `SetEnabled(false)` sees B in the slot and leaves it alone; in the other order A would clear
    // the slot on its way out.
    CaptioningTab() = this;
    if (previous && previous != this) {
      previous->SetEnabled(false);
    }
  }
  if (!enable || eligible) {
    enabled_ = enable;
    if (enabled_ != was) {
      UpdateRecognition(was);
    }
  }
  if (!enabled_ && CaptioningTab() == this) {
    CaptioningTab() = nullptr;
  }
  // The previous tab has already withdrawn its marks in its own nested call, so the ones set here
  // are not undone by it.
  UpdateModelsInUse();
  NotifyCaptionsStateChanged();
}

// Called after `enabled_` has changed, in either direction. The history is settled first, then old
// taps are dropped, then the tap source provider is set or removed, and the client is asked last,
// so that the provider is in place when recognition starts.
void CallCaptionsTabHelper::UpdateRecognition(bool stopping) {
  history_.ClearGuessMark();
  if (stopping) {
    translation_on_ = false;
    if (routing_) {
      routing_->Clear();
    }
    history_.SetDraft(std::string(), std::string());
  } else {
    // The start is marked once and kept when captions are turned off and on again; it is marked
    // anew only if the history no longer has one.
    if (!history_.start()) {
      history_.MarkStarted();
    }
    if (marker_on_start_) {
      history_.AddMarker(CaptionHistory::kResumeMarker);
      marker_on_start_ = false;
    }
  }
  NotifyHistoryChanged();

  // Closes the pipes of the previous run, so taps opened by earlier recognisers can't deliver into
  // the new one.
  tap_source_receiver_.reset();
  taps_.clear();

  Profile* profile = ProfileOf(tab());
  if (speech::ChromeSpeechRecognitionService* service =
          profile
              ? speech::ChromeSpeechRecognitionService::GetForProfile(profile)
              : nullptr) {
    // An empty callback removes the provider on stopping. On starting, the callback holds a weak
    // pointer because the service belongs to the profile and can outlive the tab; it then returns
    // a null remote.
    service->SetWelmAudioTapSourceProvider(
        stopping ? speech::ChromeSpeechRecognitionService::
                       WelmAudioTapSourceProvider()
                 : base::BindRepeating(
                       [](base::WeakPtr<CallCaptionsTabHelper> self,
                          int32_t tab_id) {
                         return self ? self->CreateTapSourceRemote(tab_id)
                                     : mojo::PendingRemote<
                                           media::mojom::WelmAudioTapSource>();
                       },
                       weak_factory_.GetWeakPtr()));
  }

  speech::SpeechRecognitionClientBrowserInterface* client =
      ClientInterfaceOf(tab());
  if (!client) {
    return;
  }
  // The title serves as a hint only while no route is decided and the language is automatic, so it
  // can't override a declared language.
  if (!stopping &&
      language_state_.route == CallLanguageState::kRouteUndecided &&
      language_state_.automatic) {
    language_state_.SetAutomatic(TitleLanguageHint());
  }
  client->RequestCaptions(!stopping, language_state_.RequestString());
}

// Returns a null remote for another tab or while captions are off. A new request replaces the
// earlier one: a mojo receiver can hold only one pipe, so it must be reset before it is bound
// again.
mojo::PendingRemote<media::mojom::WelmAudioTapSource>
CallCaptionsTabHelper::CreateTapSourceRemote(int32_t tab_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Recognisers of other tabs must not get this tab's operating-system
  // captioner.
  if (tab_id != tab()->GetSessionId() || !enabled_) {
    return mojo::PendingRemote<media::mojom::WelmAudioTapSource>();
  }
  tap_source_receiver_.reset();
  return tap_source_receiver_.BindNewPipeAndPassRemote();
}

// Brings the store's marks in line with the current state and can be called after any change.
// `packs_marked_` remembers that this tab has marked something: the first call after turning off
// clears the marks, and later calls return early so they don't wipe the marks of the tab that is
// captioning now.
void CallCaptionsTabHelper::UpdateModelsInUse() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<int32_t> packs;
  if (enabled_) {
    packs_marked_ = true;
    if (translation_on_) {
      packs = PacksForTranslation(language_state_,
                                  TranslationTargetIndex(GetCaptionTranslateTo(
                                      LocalState(), off_the_record_)));
    }
  } else {
    if (!packs_marked_) {
      return;
    }
    packs_marked_ = false;
  }
  auto contains = [&packs](int32_t pack) {
    return std::find(packs.begin(), packs.end(), pack) != packs.end();
  };
  CaptionModelStore* store = GetCaptionModelStore();
  store->SetInUse(kLanguageIdPack, enabled_);
  store->SetInUse(kCaptionsPack,
                  enabled_ && language_state_.route ==
                                  CallLanguageState::kRouteOwnRecognizer);
  store->SetInUse(kToEnglishPack, contains(kToEnglishPack));
  store->SetInUse(kFromEnglishPack, contains(kFromEnglishPack));
}

void CallCaptionsTabHelper::ClearHistory() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  marker_on_start_ = false;
  ClearHistoryAndNotify();
}

void CallCaptionsTabHelper::ClearHistoryAndNotify() {
  // Checked before clearing, because afterwards there is nothing left to tell whether observers
  // have anything to redraw. A trimmed history counts as content even when no entries remain.
  const bool had_content =
      !history_.empty() || !history_.draft_text().empty() || history_.trimmed();
  history_.Clear();
  if (had_content) {
    NotifyHistoryChanged();
  }
}

void CallCaptionsTabHelper::RefreshMacSpeechAvailable() {
  language_state_.mac_speech_available = AppleSpeechLibrary::IsUsable();
}

// Sets the language chosen for the tab. `replay` is read before anything changes, so that
// `ReleaseTranslatorIfIdle` learns whether a show-in language was in effect until now. The
// availability of system speech is refreshed before `SetDeclared`, which therefore works with the
// current value.
void CallCaptionsTabHelper::SetDeclaredLanguage(const std::string& language) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  history_.ClearGuessMark();
  const bool replay = !EffectiveShowIn().empty();
  // The index keeps the last Indic language when another kind is chosen; `OnCaptionResult` falls
  // back on it for the source language.
  if (std::optional<int> index = IndicLanguageIndex(language)) {
    indic_index_ = *index;
  }
  RefreshMacSpeechAvailable();
  language_state_.SetDeclared(language);
  if (routing_) {
    routing_->Invalidate();
  }
  ReleaseTranslatorIfIdle(replay);
  // While captions are off nothing is sent, because `UpdateRecognition` passes the full request
  // string when they start.
  if (enabled_) {
    if (auto* client = ClientInterfaceOf(tab())) {
      client->SetCaptionLanguageRequest(language_state_.RequestString());
    }
  }
  UpdateModelsInUse();
  NotifyLanguageChanged();
  NotifyCaptionsStateChanged();
}

// An empty `hint` means detection starts with no suggestion. The routing is invalidated and the
// packs are marked again because the previous language no longer holds.
void CallCaptionsTabHelper::SetAutomaticLanguage(const std::string& hint) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  history_.ClearGuessMark();
  language_state_.SetAutomatic(hint);
  if (routing_) {
    routing_->Invalidate();
  }
  if (enabled_) {
    if (auto* client = ClientInterfaceOf(tab())) {
      client->SetCaptionLanguageRequest(language_state_.RequestString());
    }
  }
  UpdateModelsInUse();
  NotifyLanguageChanged();
  NotifyCaptionsStateChanged();
}

std::string CallCaptionsTabHelper::TitleLanguageHint() const {
  return TextScriptDetector(tab()->GetTitle()).value_or(std::string());
}

void CallCaptionsTabHelper::SetShowIn(const std::string& value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Read before the preference is written, since the new value could change the answer.
  const bool replay = !EffectiveShowIn().empty();
  if (PrefService* local_state = LocalState()) {
    SetCaptionShowIn(local_state, value, off_the_record_);
  }
  if (routing_) {
    routing_->Invalidate();
  }
  ReleaseTranslatorIfIdle(replay);
  UpdateModelsInUse();
  NotifyCaptionsStateChanged();
}

void CallCaptionsTabHelper::SetTranslateTo(const std::string& value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (PrefService* local_state = LocalState()) {
    SetCaptionTranslateTo(local_state, value, off_the_record_);
  }
  if (routing_) {
    routing_->Invalidate();
  }
  UpdateModelsInUse();
  NotifyCaptionsStateChanged();
}

std::string CallCaptionsTabHelper::EffectiveShowIn() const {
  return routing_ ? routing_->EffectiveShowIn() : std::string();
}

void CallCaptionsTabHelper::ReleaseTranslatorIfIdle(bool replay) {
  if (routing_) {
    routing_->ReleaseTranslatorIfIdle(replay);
  }
}

// Takes ownership and replaces any earlier routing. Until this is called `routing_` is null, and
// captions are still recorded and shown to observers but not passed on.
void CallCaptionsTabHelper::SetCaptionRouting(
    std::unique_ptr<CaptionRouting> routing) {
  routing_ = std::move(routing);
}

void CallCaptionsTabHelper::InvalidateCaptionQueue() {
  if (routing_) {
    routing_->Invalidate();
  }
}

void CallCaptionsTabHelper::SetMacTranslationNeedsInstall(bool needs_install) {
  if (mac_translation_needs_install_ == needs_install) {
    return;
  }
  mac_translation_needs_install_ = needs_install;
  NotifyLanguageChanged();
}

// Sums up the open taps. A failed tap sets both flags, an installing one only the second, and the
// progress is the highest among the installing taps: values of 20 and 60 give 60.
CallCaptionsTabHelper::MacSpeechStatus
CallCaptionsTabHelper::GetMacSpeechStatus() const {
  MacSpeechStatus status;
  for (const std::unique_ptr<Tap>& tap : taps_) {
    const int32_t state = tap->captioner->state();
    if (state == AppleCaptioner::kUnavailable) {
      status.any_failed = true;
      status.any_installing_or_failed = true;
    } else if (state == AppleCaptioner::kInstalling) {
      status.any_installing_or_failed = true;
      status.progress = std::max(status.progress, tap->captioner->progress());
    }
  }
  return status;
}

// The capture indicator reports on every tab, so others are filtered out first. Both the start and
// the end of a call turn captions off, and they have to be enabled again for the new situation; a
// repeated report with the same value leaves them running.
void CallCaptionsTabHelper::OnIsCapturingAudioChanged(
    content::WebContents* web_contents,
    bool is_capturing_audio) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (web_contents != tab()) {
    return;
  }
  const bool was = enabled_;
  if (is_capturing_audio != in_call_) {
    in_call_ = is_capturing_audio;
    enabled_ = false;
  }
  VLOG(1) << "Welm captions: in_call=" << (in_call_ ? 1 : 0);
  if (!in_call_) {
    // Outside a call the language goes back to automatic with no hint, so the next call doesn't
    // inherit the language of the last one.
    language_state_.SetAutomatic(std::string());
    mac_translation_needs_install_ = false;
  }
  if (was && !enabled_) {
    UpdateRecognition(true);
  }
  if (!enabled_ && CaptioningTab() == this) {
    CaptioningTab() = nullptr;
  }
  UpdateModelsInUse();
  NotifyCaptionsStateChanged();
}

// Every media handler updates `media_table_` first and then comes here. A change of audibility
// also changes whether captions may be enabled, so only that sends the captions-state notice,
// while the media notice goes out each time.
void CallCaptionsTabHelper::AfterMediaEvent() {
  const bool audible = media_table_.IsAudible();
  if (audible != audible_) {
    audible_ = audible;
    NotifyCaptionsStateChanged();
  }
  NotifyMediaChanged();
}

void CallCaptionsTabHelper::MediaStartedPlaying(
    const MediaPlayerInfo& info,
    const content::MediaPlayerId& id) {
  media_table_.OnStarted(id, info.has_video, info.has_audio,
                         base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::MediaStoppedPlaying(
    const MediaPlayerInfo& info,
    const content::MediaPlayerId& id,
    MediaStoppedReason reason) {
  media_table_.OnStopped(id, base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::MediaMutedStatusChanged(
    const content::MediaPlayerId& id,
    bool muted) {
  media_table_.SetMuted(id, muted, base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::MediaMetadataChanged(
    const MediaPlayerInfo& info,
    const content::MediaPlayerId& id) {
  media_table_.UpdateInfo(id, info.has_video, info.has_audio,
                          base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::OnAudioStateChanged(bool audible) {
  media_table_.SetTabAudible(audible, base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::MediaDestroyed(const content::MediaPlayerId& id) {
  media_table_.Remove(id, base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::DidUpdateAudioMutingState(bool muted) {
  media_table_.SetTabMuted(muted, base::TimeTicks::Now());
  AfterMediaEvent();
}

void CallCaptionsTabHelper::RetryMacCaptioners() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A retry may report a state change that removes a tap: walk a copy and
  // skip the taps that are gone.
  std::vector<const Tap*> taps;
  for (const std::unique_ptr<Tap>& tap : taps_) {
    taps.push_back(tap.get());
  }
  for (const Tap* tap : taps) {
    // The copied pointers are only compared, not dereferenced, so one whose tap has been deleted
    // meanwhile does no harm.
    auto it = std::find_if(
        taps_.begin(), taps_.end(),
        [tap](const std::unique_ptr<Tap>& live) { return live.get() == tap; });
    if (it != taps_.end()) {
      (*it)->captioner->Retry();
    }
  }
}

// An unset `rect` means the position is unknown. Audibility doesn't depend on the rectangle, so
// this skips `AfterMediaEvent` and sends only the media notice.
void CallCaptionsTabHelper::OnVideoRect(const content::MediaPlayerId& player,
                                        const std::optional<gfx::Rect>& rect) {
  VLOG(1) << "Welm captions: video rect " << RectText(rect);
  media_table_.SetVideoRect(player, rect);
  NotifyMediaChanged();
}

// Navigation within the same origin keeps both captions and history. A change of origin stops
// captions first and then clears the history, so text from one site isn't carried to the next. Two
// opaque origins from separate documents compare as different and count as a change.
void CallCaptionsTabHelper::PrimaryPageChanged(content::Page& page) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const url::Origin origin = page.GetMainDocument().GetLastCommittedOrigin();
  if (main_origin_ && !(*main_origin_ == origin)) {
    if (enabled_) {
      SetEnabled(false);
    }
    marker_on_start_ = false;
    ClearHistoryAndNotify();
  }
  main_origin_ = origin;
}

// The stop has to happen here, while the tab can still be used to find its profile and client.
// `SetEnabled` is bypassed, so the model packs stay marked until the destructor releases them.
void CallCaptionsTabHelper::WebContentsDestroyed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (enabled_) {
    enabled_ = false;
    UpdateRecognition(true);
  }
  if (CaptioningTab() == this) {
    CaptioningTab() = nullptr;
  }
}

// Handles two kinds of report: a `declared` language, which can settle the matter, and a guess, on
// which captioning goes ahead provisionally. Captions made on a guess that is later replaced are
// removed again.
void CallCaptionsTabHelper::OnLanguageIdentified(const std::string& language,
                                                 bool declared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!enabled_) {
    return;
  }
  RefreshMacSpeechAvailable();
  if (declared) {
    VLOG(1) << "Welm captions: the client speaks \"" << language << "\"";
    const std::string old_language = language_state_.language;
    const std::string old_guess = language_state_.guess;
    const std::optional<std::string> request =
        language_state_.OnDeclared(language);
    if (request) {
      if (auto* client = ClientInterfaceOf(tab())) {
        client->SetCaptionLanguageRequest(*request);
      }
    }
    // The mark is cleared in exactly the cases where the drop below doesn't happen. With the guess
    // "es", settling on "es" clears the mark and keeps the captions, while settling on "fr" leaves
    // the mark and goes on to `DropSince`.
    if (old_guess.empty() || language_state_.language == old_language ||
        language_state_.language == old_guess) {
      history_.ClearGuessMark();
    }
    if (language_state_.language != old_language) {
      if (!old_guess.empty() && old_guess != language_state_.language) {
        // The queue is emptied before the history is cut, so that no pending translation remains
        // for entries about to vanish.
        if (routing_) {
          routing_->ClearQueue();
        }
        history_.DropSince();
        NotifyCaptionsReset();
        NotifyHistoryChanged();
      }
      if (language_state_.route == CallLanguageState::kRouteOwnRecognizer) {
        // On this route `OnCaptionResult` takes the source language from `indic_index_`, so it
        // must follow the settled language.
        if (std::optional<int32_t> index =
                IndicLanguageIndex(language_state_.language)) {
          indic_index_ = *index;
        }
        if (routing_) {
          routing_->Invalidate();
        }
      }
      UpdateModelsInUse();
      NotifyLanguageChanged();
      NotifyCaptionsStateChanged();
    }
    return;
  }
  // False means the guess changes nothing, so the captions on screen stay as they are.
  if (!language_state_.OnGuess(language)) {
    return;
  }
  VLOG(1) << "Welm captions: captioning on a guess, \"" << language_state_.guess
          << "\"";
  if (std::optional<int> index = IndicLanguageIndex(language_state_.guess)) {
    indic_index_ = *index;
  }
  if (routing_) {
    routing_->ClearQueue();
  }
  // Captions from the previous guess are dropped before the new mark is set; the other way round,
  // the mark would no longer tell where the old guess began. An empty guess gets no mark.
  history_.DropSince();
  NotifyCaptionsReset();
  NotifyHistoryChanged();
  if (!language_state_.guess.empty()) {
    history_.SetGuessMark();
  }
  if (routing_) {
    routing_->Invalidate();
  }
  UpdateModelsInUse();
  NotifyLanguageChanged();
  NotifyCaptionsStateChanged();
}

// Detects the language again when the media changes. This is skipped in a call, for a language the
// user declared and while none has been settled. The last identified language is the preferred
// hint, with the page title as the fallback.
void CallCaptionsTabHelper::OnNewStream() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!enabled_ || in_call_ || !language_state_.automatic ||
      language_state_.language.empty()) {
    return;
  }
  VLOG(1) << "Welm captions: a new stream, detecting again";
  history_.AddMarker(CaptionHistory::kNewStreamMarker);
  NotifyHistoryChanged();
  SetAutomaticLanguage(!language_state_.last_identified.empty()
                           ? language_state_.last_identified
                           : TitleLanguageHint());
}

// Common end of both recognition paths. Results tagged with a guess that is no longer current are
// dropped, which catches late answers after a language switch. Final text becomes a history entry
// whose id goes along to the routing, while a draft replaces the previous draft and keeps id 0.
void CallCaptionsTabHelper::OnCaptionResult(const std::string& text,
                                            bool is_final,
                                            const std::string& language) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!enabled_ || !language_state_.IsCurrentGuess(language)) {
    return;
  }
  VLOG(1) << "Welm captions: " << (is_final ? "final" : "draft") << ", "
          << text.size() << " bytes";
  NotifyCaptionText(is_final, text);
  int64_t entry_id = 0;
  if (is_final) {
    entry_id = history_.AddFinal(text);
  } else {
    history_.SetDraft(text, std::string());
  }
  NotifyHistoryChanged();
  // Observers have just been called and may have turned captions off, so the flag is checked again
  // before anything is queued.
  if (!enabled_) {
    return;
  }
  if (!translation_on_ && EffectiveShowIn().empty()) {
    return;
  }
  std::string source;
  // The source is the settled language on the system speech route, or the guess if it is of the
  // kind `OpenTap` accepts. Otherwise the text came from the Indic recogniser, and the last Indic
  // language is used.
  if (language_state_.route == CallLanguageState::kRouteMacSpeech) {
    source = language_state_.language;
  } else if (language_state_.route == CallLanguageState::kRouteUndecided &&
             LanguageKind(language_state_.guess) == 2) {
    source = language_state_.guess;
  } else {
    source = kIndicCaptionLanguages[indic_index_];
  }
  if (routing_) {
    routing_->Push(is_final, text, source, entry_id);
  }
}

// Starts a system captioner for one audio stream. On an early return the pending receiver is
// destroyed, which closes the pipe, so the other end notices the refusal.
void CallCaptionsTabHelper::OpenTap(
    const std::string& language,
    mojo::PendingReceiver<media::mojom::WelmAudioTap> tap) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const AppleSpeechLibrary* library = AppleSpeechLibrary::Get();
  if (!library || !enabled_ || !AppleSpeechLibrary::IsUsable()) {
    return;
  }
  // The kind is looked up by the bare language: "es-US" gives "es", and a name without a hyphen is
  // taken whole. The captioner itself still gets the full locale.
  const std::string prefix = language.substr(0, language.find('-'));
  if (LanguageKind(prefix) != 2 || taps_.size() >= kMaxTaps) {
    return;
  }
  VLOG(1) << "Welm captions: macOS captions \"" << language << "\"";
  // The locale is bound into the result callback so that `OnMacResult` can tell which tap is
  // speaking. State changes of the captioner are announced as a language change, upon which
  // observers can read `GetMacSpeechStatus` again.
  auto entry = std::make_unique<Tap>(std::make_unique<AppleCaptioner>(
      library, language,
      base::BindRepeating(&CallCaptionsTabHelper::OnMacResult,
                          weak_factory_.GetWeakPtr(), language),
      base::BindRepeating(
          [](base::WeakPtr<CallCaptionsTabHelper> self, int32_t) {
            if (self) {
              self->NotifyLanguageChanged();
            }
          },
          weak_factory_.GetWeakPtr())));
  entry->receiver.Bind(std::move(tap));
  // The raw pointer serves only as a key for `RemoveTap`. The handler belongs to the tap's own
  // receiver, so it can't run after the tap has been deleted.
  entry->receiver.set_disconnect_handler(
      base::BindOnce(&CallCaptionsTabHelper::RemoveTap,
                     weak_factory_.GetWeakPtr(), entry.get()));
  taps_.push_back(std::move(entry));
  NotifyLanguageChanged();
}

void CallCaptionsTabHelper::RemoveTap(const Tap* tap) {
  auto it = std::find_if(
      taps_.begin(), taps_.end(),
      [tap](const std::unique_ptr<Tap>& entry) { return entry.get() == tap; });
  // The tap may already be gone, for instance after `UpdateRecognition` cleared the list; then
  // there is nothing to announce.
  if (it == taps_.end()) {
    return;
  }
  taps_.erase(it);
  NotifyLanguageChanged();
}

// Drops text from a tap whose language no longer matches the current state, which can happen while
// an old tap is still open. The language has been checked here, so an empty one is handed on.
void CallCaptionsTabHelper::OnMacResult(const std::string& language,
                                        bool is_final,
                                        const std::string& text) {
  if (!language_state_.MatchesTapLanguage(language)) {
    return;
  }
  OnCaptionResult(text, is_final, std::string());
}

void CallCaptionsTabHelper::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void CallCaptionsTabHelper::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void CallCaptionsTabHelper::NotifyCaptionsStateChanged() {
  for (Observer& observer : observers_) {
    observer.OnCaptionsStateChanged(tab());
  }
}

void CallCaptionsTabHelper::NotifyMediaChanged() {
  for (Observer& observer : observers_) {
    observer.OnMediaChanged(tab());
  }
}

void CallCaptionsTabHelper::NotifyCaptionText(bool is_final,
                                              const std::string& text) {
  for (Observer& observer : observers_) {
    observer.OnCaptionText(tab(), is_final, text);
  }
}

void CallCaptionsTabHelper::NotifyRecognitionError() {
  for (Observer& observer : observers_) {
    observer.OnRecognitionError(tab());
  }
}

// Covers more than the language itself: it is also sent when a tap opens, closes or changes state,
// and when the need to install a translation model changes.
void CallCaptionsTabHelper::NotifyLanguageChanged() {
  for (Observer& observer : observers_) {
    observer.OnLanguageChanged(tab());
  }
}

// Sent when captions made on a discarded guess are dropped, ahead of the history notice, so
// observers can clear what they show before they read the shortened history.
void CallCaptionsTabHelper::NotifyCaptionsReset() {
  for (Observer& observer : observers_) {
    observer.OnCaptionsReset(tab());
  }
}

void CallCaptionsTabHelper::NotifyCaptionRendered(
    bool is_final,
    const std::string& shown,
    const std::string& translation,
    bool translation_failed) {
  for (Observer& observer : observers_) {
    observer.OnCaptionRendered(tab(), is_final, shown, translation,
                               translation_failed);
  }
}

void CallCaptionsTabHelper::NotifyHistoryChanged() {
  for (Observer& observer : observers_) {
    observer.OnHistoryChanged(tab());
  }
}

}  // namespace welm_captions
