// CaptionHistoryPanel shows one tab's caption history in a frameless,
// non-activating popup window along the right edge of the browser window's
// web contents. It watches the tab's call-captions controller and refreshes at
// most every 250 ms, follows the contents area as it moves or resizes, copies
// the history to the clipboard and closes itself when the history is empty,
// when the user closes it or when the browser window goes away. Owned by the
// caption pill controller of its browser window; UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_PANEL_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_PANEL_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_view.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "ui/views/view.h"
#include "ui/views/view_observer.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_observer.h"

class BrowserView;

namespace content {
class WebContents;
}

namespace welm_captions {

class CaptionHistoryPanel : public views::WidgetObserver,
                            public views::ViewObserver,
                            public CallCaptionsTabHelper::Observer,
                            public WelmCaptionHistoryView::Delegate {
 public:
  static constexpr base::TimeDelta kRefreshDelay = base::Milliseconds(250);
  static constexpr int kMaxWidth = 340;

  explicit CaptionHistoryPanel(BrowserView* browser_view);
  CaptionHistoryPanel(const CaptionHistoryPanel&) = delete;
  CaptionHistoryPanel& operator=(const CaptionHistoryPanel&) = delete;
  ~CaptionHistoryPanel() override;

  // Run when the panel window is shown, hidden or destroyed.
  void set_visibility_changed_callback(base::RepeatingClosure callback) {
    visibility_changed_callback_ = std::move(callback);
  }

  // Shows the panel for `tab`; an empty history never opens it.
  void ShowFor(CallCaptionsTabHelper* tab);
  // Hides and destroys the window and forgets the tab.
  void Close();
  // Refreshes within 250 ms; requests in between coalesce.
  void ScheduleRefresh();
  // Whether the tab's captions start once its model setup finishes.
  void SetStartPending(bool start_pending);

  CallCaptionsTabHelper* tab() const { return tab_; }
  bool start_pending() const { return start_pending_; }
  // The panel window; null when closed.
  views::Widget* widget() const { return widget_.get(); }
  WelmCaptionHistoryView* view() const { return view_; }
  bool refresh_pending_for_testing() const {
    return refresh_timer_.IsRunning();
  }

  // views::WidgetObserver:
  void OnWidgetDestroying(views::Widget* widget) override;
  void OnWidgetBoundsChanged(views::Widget* widget,
                             const gfx::Rect& new_bounds) override;

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* observed_view) override;

  // CallCaptionsTabHelper::Observer:
  void OnCaptionsStateChanged(content::WebContents* tab) override;
  void OnHistoryChanged(content::WebContents* tab) override;

  // WelmCaptionHistoryView::Delegate:
  void OnCopyHistoryPressed() override;
  void OnCloseHistoryPressed() override;

 private:
  void Refresh();
  void UpdateBounds();
  void DisallowScreenshots();
  content::WebContents* ActiveWebContents() const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<BrowserView> browser_view_;
  raw_ptr<CallCaptionsTabHelper> tab_ = nullptr;
  std::unique_ptr<views::Widget> widget_;
  raw_ptr<WelmCaptionHistoryView> view_ = nullptr;
  bool start_pending_ = false;
  base::OneShotTimer refresh_timer_;
  base::RepeatingClosure visibility_changed_callback_;
  base::ScopedObservation<CallCaptionsTabHelper,
                          CallCaptionsTabHelper::Observer>
      tab_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver>
      browser_widget_observation_{this};
  base::ScopedObservation<views::View, views::ViewObserver>
      contents_view_observation_{this};

  base::WeakPtrFactory<CaptionHistoryPanel> weak_factory_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_PANEL_H_
