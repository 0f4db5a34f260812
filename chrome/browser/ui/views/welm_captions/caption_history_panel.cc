/*
 * Keeps a popup window in step with one tab's caption history. ShowFor picks the tab, builds the
 * window if there is none, then fills and places it. From then on, changes in the tab go through
 * ScheduleRefresh to Refresh, which updates the view, while moves of the browser window or
 * contents area go to UpdateBounds, which places, shows or hides the window. Close ends both paths
 * and clears tab_, view_ and widget_ together, so the other methods test these for null.
 */
#include "chrome/browser/ui/views/welm_captions/caption_history_panel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/clipboard/clipboard_buffer.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/webview/webview.h"

namespace welm_captions {

namespace {

// A draft without any finished entry still counts as content, so the panel can open on it.
bool HistoryIsEmpty(const CaptionHistory& history) {
  return history.empty() && history.draft_text().empty();
}

}  // namespace

CaptionHistoryPanel::CaptionHistoryPanel(BrowserView* browser_view)
    : browser_view_(browser_view) {}

// Close runs the visibility callback if the window is open, so whatever that callback uses must
// outlive the panel.
CaptionHistoryPanel::~CaptionHistoryPanel() {
  Close();
}

void CaptionHistoryPanel::ShowFor(CallCaptionsTabHelper* tab) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!tab || HistoryIsEmpty(tab->history())) {
    return;
  }
  views::Widget* browser_widget = browser_view_->GetWidget();
  if (!browser_widget) {
    return;
  }
  // A ScopedObservation watches one source at a time, so the old tab is dropped before the new one
  // is observed. The pending start belonged to the old tab. Close clears tab_, so reopening for
  // the same tab also passes through here and observes it again.
  if (tab != tab_) {
    tab_observation_.Reset();
    tab_ = tab;
    tab_observation_.Observe(tab);
    start_pending_ = false;
    // The old tab's rows must not show under the new tab's title.
    if (view_) {
      view_->ClearRows();
    }
  }
  if (widget_) {
    Refresh();
    UpdateBounds();
    return;
  }

  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.activatable = views::Widget::InitParams::Activatable::kNo;
  params.shadow_type = views::Widget::InitParams::ShadowType::kDrop;
  params.name = "WelmCaptionHistory";
  params.parent = browser_widget->GetNativeView();
  widget_ = std::make_unique<views::Widget>();
  widget_->Init(std::move(params));
  view_ = widget_->SetContentsView(
      std::make_unique<WelmCaptionHistoryView>(this));
  // Set while the window is still hidden, ahead of its first frame.
  DisallowScreenshots();
  browser_widget_observation_.Observe(browser_widget);
  contents_view_observation_.Observe(browser_view_->contents_web_view());
  // The rows are filled first, since UpdateBounds may show the window.
  Refresh();
  UpdateBounds();
}

void CaptionHistoryPanel::Close() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Whatever could call back in is stopped before the window goes. The widget owns the view, so
  // view_ is cleared first and never dangles.
  refresh_timer_.Stop();
  tab_observation_.Reset();
  browser_widget_observation_.Reset();
  contents_view_observation_.Reset();
  tab_ = nullptr;
  view_ = nullptr;
  if (!widget_) {
    return;
  }
  // Null before the callback runs, so that it sees the panel closed.
  std::unique_ptr<views::Widget> widget = std::move(widget_);
  widget.reset();
  if (visibility_changed_callback_) {
    visibility_changed_callback_.Run();
  }
}

void CaptionHistoryPanel::ScheduleRefresh() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (refresh_timer_.IsRunning()) {
    return;
  }
  // Unretained holds because the timer is a member: destroying the panel cancels the task.
  refresh_timer_.Start(FROM_HERE, kRefreshDelay,
                       base::BindOnce(&CaptionHistoryPanel::Refresh,
                                      base::Unretained(this)));
}

void CaptionHistoryPanel::SetStartPending(bool start_pending) {
  if (start_pending_ == start_pending) {
    return;
  }
  start_pending_ = start_pending;
  ScheduleRefresh();
}

void CaptionHistoryPanel::OnWidgetDestroying(views::Widget* widget) {
  Close();
}

void CaptionHistoryPanel::OnWidgetBoundsChanged(views::Widget* widget,
                                                const gfx::Rect& new_bounds) {
  UpdateBounds();
}

void CaptionHistoryPanel::OnViewBoundsChanged(views::View* observed_view) {
  UpdateBounds();
}

void CaptionHistoryPanel::OnCaptionsStateChanged(content::WebContents* tab) {
  ScheduleRefresh();
}

void CaptionHistoryPanel::OnHistoryChanged(content::WebContents* tab) {
  ScheduleRefresh();
}

void CaptionHistoryPanel::OnCopyHistoryPressed() {
  if (!tab_) {
    return;
  }
  AddCaptionHistoryStrings();
  // Reads the history itself, not the rows, so captions still waiting for a refresh are copied
  // too.
  const std::u16string text = tab_->history().ExportText(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_NEW_STREAM),
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_RESUMED));
  // The temporary writer commits the text to the clipboard when it is destroyed, at the end of
  // this statement.
  ui::ScopedClipboardWriter(ui::ClipboardBuffer::kCopyPaste).WriteText(text);
}

void CaptionHistoryPanel::OnCloseHistoryPressed() {
  // Not inside the click of the window's own button.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&CaptionHistoryPanel::Close,
                                weak_factory_.GetWeakPtr()));
}

void CaptionHistoryPanel::Refresh() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!tab_ || !view_) {
    return;
  }
  if (HistoryIsEmpty(tab_->history())) {
    Close();
    return;
  }
  view_->SetTitle(tab_->GetWebContents().GetTitle());
  // Captions that are off but about to start need no notice.
  const bool notice = !tab_->enabled() && !start_pending_;
  if (view_->notice_label()->GetVisible() != notice) {
    view_->notice_label()->SetVisible(notice);
    view_->InvalidateLayout();
  }
  view_->UpdateFromHistory(tab_->history());
}

void CaptionHistoryPanel::UpdateBounds() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!widget_ || !browser_view_->GetWidget()) {
    return;
  }
  // Compared at the end so that the callback runs only on a real change, even when one move
  // arrives through both the widget and the view observer.
  const bool was_visible = widget_->IsVisible();
  const gfx::Rect area = browser_view_->contents_web_view()->GetBoundsInScreen();
  // Fullscreen is asked of the active tab, which need not be tab_.
  content::WebContents* active = ActiveWebContents();
  const bool tab_fullscreen =
      active && active->GetDelegate() &&
      active->GetDelegate()->IsFullscreenForTabOrPending(active);
  if (!tab_ || area.width() == 0 || area.height() == 0 || tab_fullscreen) {
    widget_->Hide();
  } else {
    // Two fifths of the area, rounded down, up to kMaxWidth: 600 wide gives 240, while 1000 would
    // give 400 and gets 340. The right edges of window and area always meet.
    const int width = std::min(area.width() * 2 / 5, kMaxWidth);
    widget_->SetBounds(
        gfx::Rect(area.right() - width, area.y(), width, area.height()));
    if (!widget_->IsVisible()) {
      widget_->ShowInactive();
    }
    DisallowScreenshots();
  }
  if (widget_->IsVisible() != was_visible && visibility_changed_callback_) {
    visibility_changed_callback_.Run();
  }
}

void CaptionHistoryPanel::DisallowScreenshots() {
  // The history must never show in screenshots, recordings or shared screens.
  widget_->SetAllowScreenshots(false);
}

content::WebContents* CaptionHistoryPanel::ActiveWebContents() const {
  return browser_view_->GetActiveWebContents();
}

}  // namespace welm_captions
