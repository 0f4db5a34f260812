/*
 * Shows an offer in a bubble under the location bar and carries the user's answer, or the lack of
 * one, back to the OmbrevanOfferBubble. ShowBubble builds a widget whose contents view owns the
 * offer; a button press answers it and then runs the host's CloseBubble, while a tab strip change
 * reaches the same CloseBubble through CloseForTab. Closing only hides the widget and deletes it
 * later, so the host drops its pointers at once and a self-deleting watcher reports the real
 * destruction. The bubble_widget_ and bubble_tab_ fields are set together and cleared together.
 */
#include "chrome/browser/ui/views/welm_ombrevan/ombrevan_offer_bubble_view.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_observer.h"

namespace {

// The margin applies on both sides, so a bubble 320 wide leaves 320 - 2 * 16 = 288 for the labels
// and the button row.
constexpr int kMargin = 16;
constexpr int kSpacing = 12;

}  // namespace

// The model is read through bubble_, since the `bubble` parameter is already moved from when the
// body runs.
OmbrevanOfferBubbleView::OmbrevanOfferBubbleView(
    std::unique_ptr<OmbrevanOfferBubble> bubble,
    base::RepeatingClosure close)
    : bubble_(std::move(bubble)), close_(std::move(close)) {
  SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets(kMargin),
      kSpacing));
  const OmbrevanOfferDialogModel& model = bubble_->model();
  title_ = AddChildView(std::make_unique<views::Label>(model.title));
  // Wrapped text makes the view's height depend on its width, which is why ShowBubble asks for the
  // height at a fixed width.
  title_->SetMultiLine(true);
  title_->SetHorizontalAlignment(gfx::ALIGN_LEFT);
  paragraph_ = AddChildView(std::make_unique<views::Label>(model.paragraph));
  paragraph_->SetMultiLine(true);
  paragraph_->SetHorizontalAlignment(gfx::ALIGN_LEFT);

  auto* buttons = AddChildView(std::make_unique<views::View>());
  auto* row = buttons->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), kSpacing));
  // The row is stretched to the full content width, so aligning to the end puts both buttons at
  // the trailing edge, cancel before ok.
  row->SetMainAxisAlignment(views::BoxLayout::MainAxisAlignment::kEnd);
  // Unretained works for both buttons because they are descendants of this view and are destroyed
  // with it.
  cancel_button_ = buttons->AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&OmbrevanOfferBubbleView::OnCancel,
                          base::Unretained(this)),
      model.cancel_label));
  ok_button_ = buttons->AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&OmbrevanOfferBubbleView::OnOk,
                          base::Unretained(this)),
      model.ok_label));
  ok_button_->SetStyle(ui::ButtonStyle::kProminent);
}

OmbrevanOfferBubbleView::~OmbrevanOfferBubbleView() {
  // Closed by its window or the tab: the dialog model runs neither callback.
  bubble_->Dismiss();
}

// The answer has to come before the close, because closing leads to the destructor, which
// dismisses the offer. The view is still alive when close_ returns, as the widget is deleted from
// a later task.
void OmbrevanOfferBubbleView::OnOk() {
  bubble_->Accept();
  close_.Run();
}

void OmbrevanOfferBubbleView::OnCancel() {
  bubble_->Decline();
  close_.Run();
}

BEGIN_METADATA(OmbrevanOfferBubbleView)
END_METADATA

// Lives as long as the bubble's widget and tells the host, if still there,
// when the widget is gone.
class OmbrevanOfferBubbleHost::WidgetWatcher : public views::WidgetObserver {
 public:
  // Allocated with new and owned by nobody: it deletes itself when the widget goes, and the
  // private destructor keeps others from deleting it. The host is held weakly because a widget
  // closed by the host's destructor is destroyed after the host.
  WidgetWatcher(views::Widget* widget,
                base::WeakPtr<OmbrevanOfferBubbleHost> host)
      : host_(std::move(host)) {
    observation_.Observe(widget);
  }

  void OnWidgetDestroyed(views::Widget* widget) override {
    // Stops observing while the widget still exists; after the delete below, no member may be
    // touched.
    observation_.Reset();
    if (host_) {
      host_->OnBubbleWidgetDestroyed(widget);
    }
    delete this;
  }

 private:
  ~WidgetWatcher() override = default;

  base::WeakPtr<OmbrevanOfferBubbleHost> host_;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{
      this};
};

// The observer hears only of later changes, so the tabs already in the strip are registered by
// hand.
OmbrevanOfferBubbleHost::OmbrevanOfferBubbleHost(BrowserView* browser_view)
    : browser_view_(browser_view) {
  TabStripModel* tabs = browser_view_->browser()->tab_strip_model();
  tab_strip_observation_.Observe(tabs);
  for (int i = 0; i < tabs->count(); ++i) {
    Register(tabs->GetWebContentsAt(i));
  }
}

// The widget closed here may outlive the host; its close callback and its watcher then find a null
// weak pointer and do nothing. Unregistering keeps the tabs from pointing at a destroyed host.
OmbrevanOfferBubbleHost::~OmbrevanOfferBubbleHost() {
  CloseBubble();
  TabStripModel* tabs = browser_view_->browser()->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    Unregister(tabs->GetWebContentsAt(i));
  }
}

OmbrevanOfferBubbleView* OmbrevanOfferBubbleHost::bubble_view() const {
  // The cast holds because ShowBubble alone sets bubble_widget_ to a widget, and gives it a
  // contents view of this type.
  return bubble_widget_ ? static_cast<OmbrevanOfferBubbleView*>(
                              bubble_widget_->GetContentsView())
                        : nullptr;
}

bool OmbrevanOfferBubbleHost::IsActiveTab(
    const content::WebContents* tab) const {
  // Without the null test, a null tab would match a window that has no active tab.
  return tab && browser_view_->GetActiveWebContents() == tab;
}

views::View* OmbrevanOfferBubbleHost::location_bar() const {
  ToolbarView* toolbar = browser_view_->toolbar();
  return toolbar ? toolbar->location_bar() : nullptr;
}

bool OmbrevanOfferBubbleHost::IsLocationBarShown() const {
  views::View* bar = location_bar();
  return bar && bar->GetWidget() && bar->GetWidget()->IsVisible();
}

void OmbrevanOfferBubbleHost::ShowBubble(
    std::unique_ptr<OmbrevanOfferBubble> bubble) {
  // A window shows one bubble at a time, so an earlier one is closed before the new one is built.
  CloseBubble();
  views::View* anchor = location_bar();
  views::Widget* parent = browser_view_->GetWidget();
  // Returning here destroys the offer with the parameter, before any view has taken it.
  if (!anchor || !parent) {
    return;
  }
  // The native widget owns this object and deletes it, so the host keeps a plain pointer and must
  // never delete it.
  auto* widget = new views::Widget();
  views::Widget::InitParams params(
      views::Widget::InitParams::NATIVE_WIDGET_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_BUBBLE);
  params.name = "OmbrevanOfferBubble";
  params.parent = parent->GetNativeView();
  widget->Init(std::move(params));
  auto* view = widget->SetContentsView(std::make_unique<OmbrevanOfferBubbleView>(
      std::move(bubble),
      base::BindRepeating(&OmbrevanOfferBubbleHost::CloseBubble,
                          weak_factory_.GetWeakPtr())));
  // Arrow at the top left: the bubble hangs from the bar's lower left corner.
  const gfx::Rect bar = anchor->GetBoundsInScreen();
  const int width = OmbrevanOfferBubbleView::kWidth;
  // A bar at x 100, y 40 and 30 high has its bottom at 70, so the bubble starts at (100, 70).
  widget->SetBounds(
      gfx::Rect(bar.x(), bar.bottom(), width, view->GetHeightForWidth(width)));
  new WidgetWatcher(widget, weak_factory_.GetWeakPtr());
  bubble_widget_ = widget;
  // The caller passes no tab, so the active one is taken as the offer's; later tab strip changes
  // are compared with it.
  bubble_tab_ = browser_view_->GetActiveWebContents();
  widget->Show();
}

void OmbrevanOfferBubbleHost::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  if (const auto* insert = change.GetInsert()) {
    for (const auto& tab : insert->contents) {
      Register(tab.contents);
    }
  }
  if (const auto* replace = change.GetReplace()) {
    Unregister(replace->old_contents);
    Register(replace->new_contents);
    if (replace->old_contents == bubble_tab_) {
      CloseForTab(/*detached=*/true);
    }
  }
  if (const auto* remove = change.GetRemove()) {
    for (const auto& tab : remove->contents) {
      Unregister(tab.contents);
      if (tab.contents == bubble_tab_) {
        CloseForTab(/*detached=*/true);
      }
    }
  }
  // Closing the active tab reports both a removal and a selection change. The removal is handled
  // first and clears bubble_tab_, so the offer hears of the detach and this branch is skipped.
  if (bubble_tab_ && selection.active_tab_changed() &&
      selection.old_contents == bubble_tab_) {
    CloseForTab(/*detached=*/false);
  }
}

void OmbrevanOfferBubbleHost::Register(content::WebContents* tab) {
  OmbrevanOfferBubbleWindow::SetForTab(tab, this);
}

void OmbrevanOfferBubbleHost::Unregister(content::WebContents* tab) {
  // A tab that has meanwhile been registered to another window keeps that registration.
  if (OmbrevanOfferBubbleWindow::FromTab(tab) == this) {
    OmbrevanOfferBubbleWindow::SetForTab(tab, nullptr);
  }
}

void OmbrevanOfferBubbleHost::CloseForTab(bool detached) {
  // The offer must be told before CloseBubble, which clears the pointer that bubble_view() goes
  // through.
  if (OmbrevanOfferBubbleView* view = bubble_view()) {
    if (detached) {
      view->bubble()->OnTabWillDetach();
    } else {
      view->bubble()->OnTabWillDeactivate();
    }
  }
  CloseBubble();
}

// The fields are cleared before the close, so the host reports no bubble from here on, although
// the widget lives until a later task. With no bubble this does nothing.
void OmbrevanOfferBubbleHost::CloseBubble() {
  views::Widget* widget = bubble_widget_;
  bubble_widget_ = nullptr;
  bubble_tab_ = nullptr;
  if (widget) {
    widget->Close();
  }
}

void OmbrevanOfferBubbleHost::OnBubbleWidgetDestroyed(views::Widget* widget) {
  // When bubble A is closed and B shown at once, A's destruction arrives while bubble_widget_ is
  // B, and B must stay. A match means the widget went without CloseBubble, for instance together
  // with its parent window.
  if (bubble_widget_ == widget) {
    bubble_widget_ = nullptr;
    bubble_tab_ = nullptr;
  }
}
