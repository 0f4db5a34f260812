// CaptionPillController is the per-window owner of what the user sees of live
// captions outside the settings pages: it chooses which tab's captions the
// floating caption pill shows and places the pill over the active tab's
// contents, shows and places the floating captions button, fills the pill
// with caption text, translation, the spoken-language label, notices and the
// progress of model downloads, runs the pill's language menu and the
// model-download flow (consent, progress, retry, cancel) on the caption model
// store, and opens and closes the caption history panel. It owns the pill's
// and the button's windows and the history panel. Owned by the browser
// window's BrowserView (normal browsers only); UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_CONTROLLER_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_CONTROLLER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/scoped_multi_source_observation.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_view.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "components/prefs/pref_change_registrar.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/views/view.h"
#include "ui/views/view_observer.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_observer.h"

class BrowserView;

namespace content {
class WebContents;
}

namespace views {
class MenuRunner;
}

namespace welm_captions {

class CaptionHistoryPanel;
class WelmCaptionButtonView;
struct CaptionLanguageInfo;

class CaptionPillController : public TabStripModelObserver,
                              public CallCaptionsTabHelper::Observer,
                              public WelmCaptionPillView::Delegate,
                              public ui::SimpleMenuModel::Delegate,
                              public views::WidgetObserver,
                              public views::ViewObserver,
                              public CaptionModelStore::Observer {
 public:
  // Language menu command ids.
  static constexpr int kCommandAutomatic = 50;
  // Plus the index in the full caption language list.
  static constexpr int kCommandFirstLanguage = 60;
  static constexpr int kCommandLastLanguage = 99;
  // Plus the index in kCaptionShowInValues.
  static constexpr int kCommandFirstShowIn = 100;
  // Plus the index in kCaptionTranslationTargets.
  static constexpr int kCommandFirstTarget = 200;

  static constexpr int kPillTextWidth = 420;
  static constexpr int kCompactPillTextWidth = 320;
  static constexpr int kPillBottomMargin = 72;
  static constexpr int kCompactPillBottomMargin = 12;
  static constexpr size_t kVisibleCaptionChars = 110;

  // The Language & Region pane of the operating system's settings.
  static constexpr char kLanguageSettingsUrl[] =
      "x-apple.systempreferences:com.apple.Localization-Settings.extension";

  explicit CaptionPillController(BrowserView* browser_view);
  CaptionPillController(const CaptionPillController&) = delete;
  CaptionPillController& operator=(const CaptionPillController&) = delete;
  ~CaptionPillController() override;

  // Controllers made while `store` is set use it in place of the process-wide
  // caption model store; null restores the process-wide one.
  static void SetModelStoreForTesting(CaptionModelStore* store);

  void UpdateButton();
  // Chooses the tab the pill shows and brings the pill up to date.
  void UpdatePill();
  void PlacePill();
  void HidePill();
  // Hands the current texts to the caption box.
  void RefreshCaptionText();
  // The captions button was pressed.
  void OnButtonPressed();

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;

  // CallCaptionsTabHelper::Observer:
  void OnCaptionsStateChanged(content::WebContents* tab) override;
  void OnMediaChanged(content::WebContents* tab) override;
  void OnCaptionText(content::WebContents* tab,
                     bool is_final,
                     const std::string& text) override;
  void OnRecognitionError(content::WebContents* tab) override;
  void OnLanguageChanged(content::WebContents* tab) override;
  void OnCaptionsReset(content::WebContents* tab) override;
  void OnCaptionRendered(content::WebContents* tab,
                         bool is_final,
                         const std::string& shown,
                         const std::string& translation,
                         bool translation_failed) override;
  void OnHistoryChanged(content::WebContents* tab) override;

  // WelmCaptionPillView::Delegate:
  void ToggleTranslation() override;
  void ShowLanguageMenu(views::View* anchor) override;
  void TurnCaptionsOff() override;
  void MovePillBy(const gfx::Vector2d& offset) override;
  void OnStatusAction() override;
  void OnDeclineDownload() override;
  void ToggleHistory() override;
  void OnNoticeClicked(views::View* anchor) override;

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) const override;
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

  // views::WidgetObserver:
  void OnWidgetDestroying(views::Widget* widget) override;
  void OnWidgetBoundsChanged(views::Widget* widget,
                             const gfx::Rect& new_bounds) override;

  // views::ViewObserver:
  void OnViewPreferredSizeChanged(views::View* observed_view) override;
  void OnViewBoundsChanged(views::View* observed_view) override;

  // CaptionModelStore::Observer:
  void OnModelPackChanged(int32_t pack_id) override;

  CallCaptionsTabHelper* pill_tab() const { return pill_tab_; }
  bool compact() const { return compact_ == 1; }
  const gfx::Vector2d& drag_offset() const { return drag_offset_; }
  bool setup_active() const { return setup_.active; }
  bool consent_pending() const { return setup_.consent_pending; }
  const std::vector<int32_t>& setup_packs() const { return setup_.packs; }
  views::Widget* pill_widget() const { return pill_widget_.get(); }
  WelmCaptionPillView* pill_view() const { return pill_view_; }
  views::Widget* button_widget() const { return button_widget_.get(); }
  WelmCaptionButtonView* button_view() const { return button_view_; }
  CaptionHistoryPanel* history_panel() const { return history_panel_.get(); }
  ui::SimpleMenuModel* language_menu() const { return language_menu_.get(); }
  views::MenuRunner* menu_runner() const { return menu_runner_.get(); }
  bool button_timer_running() const { return button_timer_.IsRunning(); }

 private:
  struct ModelSetup {
    ModelSetup();
    ~ModelSetup();

    bool active = false;
    // The packs are needed to switch captions on (else translation).
    bool for_captions = false;
    bool enable_when_ready = false;
    std::vector<int32_t> packs;
    bool consent_pending = false;
    // The setup detail last shown in the caption box while captions are off.
    std::u16string detail_text;
  };

  TabStripModel* tab_strip_model() const;
  views::Widget* browser_widget() const;
  // The view that shows the active tab's page.
  views::View* contents_view() const;
  CallCaptionsTabHelper* active_tab() const;

  void ObserveTab(content::WebContents* web_contents);
  void StopObservingTab(content::WebContents* web_contents);

  void StartModelSetup(bool for_captions,
                       bool enable_when_ready,
                       std::vector<int32_t> packs);
  void EndModelSetup();
  // EndModelSetup, with the pack list emptied and the status row cleared.
  void AbandonModelSetup();
  void ShowSetupProgress();
  std::u16string SetupDetailText() const;
  bool AnyPackFailed() const;
  bool AllReady(const std::vector<int32_t>& packs) const;
  int64_t PackSize(int32_t pack_id) const;
  void DownloadSetupPacks();

  // Sets `tab`'s translation on or off and tells the tab's observers.
  static void SwitchTranslation(CallCaptionsTabHelper* tab, bool on);
  CaptionLanguageInfo SummaryOf(const CallCaptionsTabHelper* tab) const;
  std::u16string ProblemNotice(const CaptionLanguageInfo& summary) const;
  void ClearLines();
  void RelayoutPill();
  views::Widget::InitParams FloatingWindowParams(const char* name) const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<BrowserView> browser_view_;
  const raw_ptr<CaptionModelStore> store_;
  raw_ptr<CallCaptionsTabHelper> pill_tab_ = nullptr;
  int32_t compact_ = 0;
  CaptionLineBuffer caption_line_;
  CaptionLineBuffer translation_line_;
  bool translation_failed_ = false;
  std::u16string status_text_;
  ModelSetup setup_;
  std::unique_ptr<CaptionHistoryPanel> history_panel_;
  bool has_history_ = false;
  gfx::Vector2d drag_offset_;
  std::unique_ptr<views::Widget> pill_widget_;
  raw_ptr<WelmCaptionPillView> pill_view_ = nullptr;
  std::unique_ptr<ui::SimpleMenuModel> language_menu_;
  std::unique_ptr<views::MenuRunner> menu_runner_;
  std::unique_ptr<views::Widget> button_widget_;
  raw_ptr<WelmCaptionButtonView> button_view_ = nullptr;
  base::OneShotTimer button_timer_;
  PrefChangeRegistrar local_state_registrar_;

  base::ScopedObservation<TabStripModel, TabStripModelObserver>
      tab_strip_observation_{this};
  base::ScopedMultiSourceObservation<CallCaptionsTabHelper,
                                     CallCaptionsTabHelper::Observer>
      tab_observations_{this};
  base::ScopedObservation<CaptionModelStore, CaptionModelStore::Observer>
      store_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver>
      browser_widget_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver>
      pill_widget_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver>
      button_widget_observation_{this};
  base::ScopedMultiSourceObservation<views::View, views::ViewObserver>
      view_observations_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_CONTROLLER_H_
