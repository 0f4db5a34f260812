// CallCaptionsTabHelper is the per-tab controller of live captions: it decides
// when the tab may be captioned, keeps at most one captioning tab in the
// process, starts and stops recognition through the profile's speech
// recognition client interface with the tab's language request, takes the
// recogniser's results and language events, keeps the caption history, marks
// the caption model packs it needs and tells its observers of every change. It
// also serves the speech utility process's audio taps to the operating
// system's captioner. Owned by its tab (per-tab user data); UI thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CALL_CAPTIONS_TAB_HELPER_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CALL_CAPTIONS_TAB_HELPER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/welm_captions/call_language_state.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "chrome/browser/welm_captions/media_activity_table.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "ui/gfx/geometry/rect.h"
#include "url/origin.h"

namespace welm_captions {

class AppleCaptioner;

class CallCaptionsTabHelper
    : public content::WebContentsUserData<CallCaptionsTabHelper>,
      public content::WebContentsObserver,
      public MediaStreamCaptureIndicator::Observer,
      public media::mojom::WelmAudioTapSource {
 public:
  class Observer : public base::CheckedObserver {
   public:
    ~Observer() override = default;
    virtual void OnCaptionsStateChanged(content::WebContents* tab) {}
    virtual void OnMediaChanged(content::WebContents* tab) {}
    virtual void OnCaptionText(content::WebContents* tab,
                               bool is_final,
                               const std::string& text) {}
    virtual void OnRecognitionError(content::WebContents* tab) {}
    virtual void OnLanguageChanged(content::WebContents* tab) {}
    virtual void OnCaptionsReset(content::WebContents* tab) {}
    virtual void OnCaptionRendered(content::WebContents* tab,
                                   bool is_final,
                                   const std::string& shown,
                                   const std::string& translation,
                                   bool translation_failed) {}
    virtual void OnHistoryChanged(content::WebContents* tab) {}
  };

  // The caption queue and translation routing that captions pass through
  // when they are translated or converted to another script. Owned by the
  // controller; without one, captions are shown as recognised.
  class CaptionRouting {
   public:
    virtual ~CaptionRouting() = default;
    // The script captions are shown in; empty for their own.
    virtual std::string EffectiveShowIn() = 0;
    // Queues a caption of `source` (entry `entry_id` of the history, 0 for a
    // draft) and sends what is next.
    virtual void Push(bool is_final,
                      const std::string& text,
                      const std::string& source,
                      int64_t entry_id) = 0;
    // Drops what is queued and the translator (recognition stopped).
    virtual void Clear() = 0;
    // Drops what is queued and every reply still under way; the translator
    // stays (the language changed).
    virtual void ClearQueue() = 0;
    // Marks replies of queued work stale (the language or a choice changed).
    virtual void Invalidate() = 0;
    virtual void ReleaseTranslatorIfIdle(bool replay) = 0;
  };

  struct MacSpeechStatus {
    bool any_failed = false;
    bool any_installing_or_failed = false;
    double progress = 0;
  };

  static constexpr size_t kMaxTaps = 8;

  CallCaptionsTabHelper(const CallCaptionsTabHelper&) = delete;
  CallCaptionsTabHelper& operator=(const CallCaptionsTabHelper&) = delete;
  ~CallCaptionsTabHelper() override;

  // The tab whose captions are on, or null.
  static CallCaptionsTabHelper* captioning_tab();

  // Operations of the views and the caption pill controller.
  void SetEnabled(bool enable);
  void ClearHistory();
  void SetDeclaredLanguage(const std::string& language);
  void SetAutomaticLanguage(const std::string& hint);
  std::string TitleLanguageHint() const;
  void SetShowIn(const std::string& value);
  void SetTranslateTo(const std::string& value);
  std::string EffectiveShowIn() const;
  void ReleaseTranslatorIfIdle(bool replay);
  void UpdateModelsInUse();
  MacSpeechStatus GetMacSpeechStatus() const;
  void SetCaptionRouting(std::unique_ptr<CaptionRouting> routing);
  bool has_caption_routing() const { return !!routing_; }
  // Invalidates the queued captions (their translation or script changed).
  void InvalidateCaptionQueue();
  // The operating system's translation answered that the language pair needs
  // an install (true) or did not (false).
  void SetMacTranslationNeedsInstall(bool needs_install);

  bool enabled() const { return enabled_; }
  bool in_call() const { return in_call_; }
  bool audible() const { return audible_; }
  bool translation_on() const { return translation_on_; }
  void set_translation_on(bool on) { translation_on_ = on; }
  void set_marker_on_start(bool marker) { marker_on_start_ = marker; }
  bool mac_translation_needs_install() const {
    return mac_translation_needs_install_;
  }
  int32_t indic_index() const { return indic_index_; }
  const CallLanguageState& language_state() const { return language_state_; }
  const MediaActivityTable& media_table() const { return media_table_; }
  const CaptionHistory& history() const { return history_; }
  CaptionHistory& history() { return history_; }
  size_t tap_count() const { return taps_.size(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  void NotifyCaptionsStateChanged();
  void NotifyMediaChanged();
  void NotifyCaptionText(bool is_final, const std::string& text);
  void NotifyRecognitionError();
  void NotifyLanguageChanged();
  void NotifyCaptionsReset();
  void NotifyCaptionRendered(bool is_final,
                             const std::string& shown,
                             const std::string& translation,
                             bool translation_failed);
  void NotifyHistoryChanged();

  // Hooks of the platform's live-caption host (one per recognition stream).
  void OnNewStream();
  void OnCaptionResult(const std::string& text,
                       bool is_final,
                       const std::string& language);
  void OnLanguageIdentified(const std::string& language, bool declared);

  // Retries the operating system's recognisers, in tap order (after a failed
  // speech-asset install).
  void RetryMacCaptioners();
  // The tab's profile is off the record: choices made for it are kept for the
  // run only.
  bool off_the_record() const { return off_the_record_; }

  // Hook of the media-player observer host.
  void OnVideoRect(const content::MediaPlayerId& player,
                   const std::optional<gfx::Rect>& rect);

  // The audio-tap source for a recogniser of tab `tab_id`: a new pipe to this
  // controller when `tab_id` is this tab, else an invalid remote.
  mojo::PendingRemote<media::mojom::WelmAudioTapSource> CreateTapSourceRemote(
      int32_t tab_id);

  // media::mojom::WelmAudioTapSource:
  void OpenTap(const std::string& language,
               mojo::PendingReceiver<media::mojom::WelmAudioTap> tap) override;

  // MediaStreamCaptureIndicator::Observer:
  void OnIsCapturingAudioChanged(content::WebContents* web_contents,
                                 bool is_capturing_audio) override;

  // content::WebContentsObserver:
  void MediaStartedPlaying(const MediaPlayerInfo& info,
                           const content::MediaPlayerId& id) override;
  void MediaStoppedPlaying(const MediaPlayerInfo& info,
                           const content::MediaPlayerId& id,
                           MediaStoppedReason reason) override;
  void MediaMutedStatusChanged(const content::MediaPlayerId& id,
                               bool muted) override;
  void MediaMetadataChanged(const MediaPlayerInfo& info,
                            const content::MediaPlayerId& id) override;
  void OnAudioStateChanged(bool audible) override;
  void MediaDestroyed(const content::MediaPlayerId& id) override;
  void DidUpdateAudioMutingState(bool muted) override;
  void PrimaryPageChanged(content::Page& page) override;
  void WebContentsDestroyed() override;

 private:
  friend class content::WebContentsUserData<CallCaptionsTabHelper>;

  struct Tap;

  explicit CallCaptionsTabHelper(content::WebContents* web_contents);

  content::WebContents* tab() const;
  void UpdateRecognition(bool stopping);
  void AfterMediaEvent();
  void RefreshMacSpeechAvailable();
  void ClearHistoryAndNotify();
  void OnMacResult(const std::string& language,
                   bool is_final,
                   const std::string& text);
  void RemoveTap(const Tap* tap);

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<content::WebContents> web_contents_;
  bool in_call_ = false;
  bool audible_ = false;
  bool enabled_ = false;
  MediaActivityTable media_table_;
  std::optional<url::Origin> main_origin_;
  int32_t indic_index_ = 0;
  CallLanguageState language_state_;
  const raw_ptr<MediaStreamCaptureIndicator> capture_indicator_;
  base::ScopedObservation<MediaStreamCaptureIndicator,
                          MediaStreamCaptureIndicator::Observer>
      capture_observation_{this};
  base::ObserverList<Observer> observers_;
  const bool off_the_record_;
  bool translation_on_ = false;
  bool packs_marked_ = false;
  bool marker_on_start_ = false;
  std::unique_ptr<CaptionRouting> routing_;
  CaptionHistory history_;
  mojo::Receiver<media::mojom::WelmAudioTapSource> tap_source_receiver_{this};
  std::vector<std::unique_ptr<Tap>> taps_;
  bool mac_translation_needs_install_ = false;

  base::WeakPtrFactory<CallCaptionsTabHelper> weak_factory_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CALL_CAPTIONS_TAB_HELPER_H_
