/*
 * Implements a browser window's root view: it registers itself per Browser, stacks the tab strip,
 * toolbar and contents from top to bottom, and keeps the contents web view on the active tab. Both
 * constructors end in Init, which adds the child views and starts watching the tab strip; the
 * controllers that need a widget wait for AddedToWidget. Tab strip changes then size new tabs and
 * switch the shown one. The destructor undoes this in a fixed order, so that nothing watches or
 * shows a tab when an owned browser closes its tabs.
 */
#include "chrome/browser/ui/views/frame/browser_view.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/check.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window/public/browser_window_features.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller.h"
#include "chrome/browser/ui/views/welm_ombrevan/ombrevan_offer_bubble_view.h"
#include "content/public/browser/web_contents.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_utils.h"
#include "ui/views/controls/webview/webview.h"
#include "ui/views/widget/widget.h"

namespace {

// The live views by browser, behind both static lookups. Init adds an entry and the destructor
// erases it, so a found pointer is to a view not yet past that point. NoDestructor keeps the map
// from being destroyed at process exit.
std::map<const Browser*, BrowserView*>& BrowserViews() {
  static base::NoDestructor<std::map<const Browser*, BrowserView*>> views;
  return *views;
}

// The toast of the window, over the bottom of the tab contents: a dark
// rounded bar with the body text, the action button's text and a close mark.
// It lies over the contents area and takes no events.
class ToastView : public views::View {
 public:
  static constexpr int kHeight = 36;
  static constexpr int kBottomMargin = 16;

  explicit ToastView(Browser* browser) : browser_(browser) {}

  bool CanProcessEventsWithinSubtree() const override { return false; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    ToastController* const toasts = browser_->GetFeatures().toast_controller();
    if (!toasts || !toasts->IsShowingToast()) {
      return;
    }
    const gfx::FontList font;
    const std::u16string body = toasts->GetCurrentBodyText();
    const std::u16string action = toasts->GetCurrentActionButtonText();
    const int body_width = gfx::GetStringWidth(body, font);
    // The 32 is 16 of padding on each side of the label. Without an action the width is 0 and no
    // button is drawn.
    const int action_width =
        action.empty() ? 0 : gfx::GetStringWidth(action, font) + 32;
    // Left padding, body, gap, button and room for the close mark, capped at the view's width. A
    // body of 200 and a label of 50 give 20 + 200 + 16 + 82 + 36 = 354, which in a view 1200 wide
    // starts at x = 423. Only the bar is capped; the text keeps its measured width.
    const int bar_width =
        std::min(width(), 20 + body_width + 16 + action_width + 36);
    const gfx::Rect bar((width() - bar_width) / 2,
                        height() - kHeight - kBottomMargin, bar_width, kHeight);
    canvas->FillRoundRect(bar, kHeight / 2.0f, SkColorSetRGB(0x30, 0x30, 0x30));
    canvas->DrawStringRect(
        body, font, SK_ColorWHITE,
        gfx::Rect(bar.x() + 20, bar.y(), body_width, bar.height()),
        gfx::ALIGN_LEFT);
    if (!action.empty()) {
      // Starts where the body and its gap end, and is inset by 5 above and below, so it is 26 high
      // in a bar of 36.
      const gfx::Rect button(bar.x() + 20 + body_width + 16, bar.y() + 5,
                             action_width, bar.height() - 10);
      canvas->StrokeRoundRect(button, button.height() / 2.0f, 1,
                              SkColorSetRGB(0x8E, 0x91, 0x8F));
      canvas->DrawStringRect(action, font, SkColorSetRGB(0xA8, 0xC7, 0xFA),
                             button, gfx::ALIGN_CENTER);
    }
    // The cross is centred 20 in from the right edge with arms of 4, so it spans 16 to 24 from
    // that edge, within the 36 reserved for it.
    const int cx = bar.right() - 20;
    const int cy = bar.CenterPoint().y();
    const SkColor mark = SkColorSetRGB(0xC4, 0xC7, 0xC5);
    canvas->DrawLine(cx - 4, cy - 4, cx + 4, cy + 4, 1.5f, mark);
    canvas->DrawLine(cx + 4, cy - 4, cx - 4, cy + 4, 1.5f, mark);
  }

 private:
  const raw_ptr<Browser> browser_;
};

}  // namespace

// browser_ is set from owned_browser_, which works because owned_browser_ is declared first and so
// is already initialised.
BrowserView::BrowserView(std::unique_ptr<Browser> browser)
    : owned_browser_(std::move(browser)), browser_(owned_browser_.get()) {
  Init();
}

BrowserView::BrowserView(Browser* browser) : browser_(browser) {
  Init();
}

BrowserView::~BrowserView() {
  // They watch the tab strip, the widget and the contents web view.
  ombrevan_offer_bubble_host_.reset();
  caption_pill_controller_.reset();
  // Stops tab strip notifications before the children go, so closing the tabs of an owned browser
  // can't call back into this view.
  tab_strip_observation_.Reset();
  BrowserViews().erase(browser_);
  // Detaches the shown tab while the web view still exists; the tab belongs to the tab strip and
  // may outlive this view.
  contents_web_view_->SetWebContents(nullptr);
  // The browser (if ours) closes its tabs when it goes, after the views.
  RemoveAllChildViews();
  // Does nothing for a borrowed browser, as owned_browser_ is then null.
  owned_browser_.reset();
}

void BrowserView::Init() {
  CHECK(browser_);
  CHECK(!BrowserViews().contains(browser_)) << "one view per browser";
  BrowserViews()[browser_] = this;
  contents_web_view_ = AddChildView(std::make_unique<views::WebView>());
  // Added after the web view, because later children paint on top of earlier ones.
  toast_view_ = AddChildView(std::make_unique<ToastView>(browser_));
  tab_strip_observation_.Observe(browser_->tab_strip_model());
  // The browser may already have tabs, for which no insertion will be reported.
  UpdateActiveWebContents();
}

// static
BrowserView* BrowserView::CreateBrowserWindow(std::unique_ptr<Browser> browser,
                                              const gfx::Rect& bounds) {
  auto* widget = new views::Widget();
  views::Widget::InitParams params(
      views::Widget::InitParams::NATIVE_WIDGET_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_WINDOW);
  params.name = "BrowserFrame";
  params.bounds = bounds;
  widget->Init(std::move(params));
  return widget->SetContentsView(
      std::make_unique<BrowserView>(std::move(browser)));
}

// static
BrowserView* BrowserView::GetBrowserViewForBrowser(const Browser* browser) {
  const auto it = BrowserViews().find(browser);
  return it == BrowserViews().end() ? nullptr : it->second;
}

// static
BrowserView* BrowserView::GetBrowserViewForNativeWindow(
    gfx::NativeWindow window) {
  views::Widget* widget = views::Widget::GetWidgetForNativeWindow(window);
  if (!widget) {
    return nullptr;
  }
  // The map is keyed by browser, so finding a view by its widget means comparing every entry. A
  // widget that is not a browser window matches none and gives null.
  for (const auto& [browser, view] : BrowserViews()) {
    if (view->GetWidget() == widget) {
      return view;
    }
  }
  return nullptr;
}

content::WebContents* BrowserView::GetActiveWebContents() const {
  return browser_->tab_strip_model()->GetActiveWebContents();
}

void BrowserView::SetTabStripRegionViewImpl(views::View* view) {
  // Null is allowed and takes the view out of the layout; it stays a child until its owner removes
  // it.
  CHECK(!view || view->parent() == this) << "add it as a child first";
  tab_strip_region_as_view_ = view;
  InvalidateLayout();
}

void BrowserView::SetToolbarImpl(views::View* view) {
  CHECK(!view || view->parent() == this) << "add it as a child first";
  toolbar_as_view_ = view;
  InvalidateLayout();
}

void BrowserView::SetVerticalTabsForTesting(bool vertical) {
  vertical_tabs_ = vertical;
  InvalidateLayout();
}

// Each visible part takes its share of the space and moves top or left for the next. In 1200x800
// with a strip 40 high and a toolbar 50 high, the contents get (0, 90, 1200, 710). With vertical
// tabs 200 wide the toolbar comes first, the strip gets (0, 50, 200, 750) and the contents (200,
// 50, 1000, 750).
void BrowserView::Layout(PassKey) {
  const gfx::Rect bounds = GetContentsBounds();
  int top = bounds.y();
  int left = bounds.x();
  views::View* tabs = tab_strip_region_as_view_;
  if (tabs && tabs->GetVisible() && !vertical_tabs_) {
    const int height = tabs->GetHeightForWidth(bounds.width());
    tabs->SetBounds(bounds.x(), top, bounds.width(), height);
    top += height;
  }
  if (toolbar_as_view_ && toolbar_as_view_->GetVisible()) {
    const int height = toolbar_as_view_->GetHeightForWidth(bounds.width());
    toolbar_as_view_->SetBounds(bounds.x(), top, bounds.width(), height);
    top += height;
  }
  if (tabs && tabs->GetVisible() && vertical_tabs_) {
    const int width = tabs->GetPreferredSize().width();
    tabs->SetBounds(left, top, width, bounds.bottom() - top);
    left += width;
  }
  contents_web_view_->SetBounds(left, top, bounds.right() - left,
                                bounds.bottom() - top);
  // Comes after the contents are placed, since the toast positions its bar within the same area.
  toast_view_->SetBoundsRect(contents_web_view_->bounds());
}

void BrowserView::OnPaint(gfx::Canvas* canvas) {
  // The window frame behind the tab strip.
  canvas->FillRect(GetLocalBounds(), SkColorSetRGB(0xDE, 0xE3, 0xEA));
  views::View::OnPaint(canvas);
}

void BrowserView::ChildPreferredSizeChanged(views::View* child) {
  // A child's new preferred size can move everything below or beside it, so the whole window is
  // laid out again.
  InvalidateLayout();
}

void BrowserView::AddedToWidget() {
  UpdateActiveWebContents();
  // Popups and other window types get neither controller. The null checks keep the existing ones
  // if the view is added to a widget again.
  if (browser_->is_type_normal() && !caption_pill_controller_) {
    caption_pill_controller_ =
        std::make_unique<welm_captions::CaptionPillController>(this);
  }
  if (browser_->is_type_normal() && !ombrevan_offer_bubble_host_) {
    ombrevan_offer_bubble_host_ =
        std::make_unique<OmbrevanOfferBubbleHost>(this);
  }
}

void BrowserView::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // A new tab, even one opened behind, is laid out in the contents area from
  // its first page on; the shown one follows the area from then on.
  if (const TabStripModelChange::Insert* insert = change.GetInsert();
      insert && !contents_web_view_->size().IsEmpty()) {
    for (const TabStripModelChange::ContentsWithIndex& tab : insert->contents) {
      tab.contents->Resize(contents_web_view_->bounds());
    }
  }
  UpdateActiveWebContents();
}

void BrowserView::UpdateActiveWebContents() {
  // With no tabs left the active contents are null, which empties the web view.
  contents_web_view_->SetWebContents(GetActiveWebContents());
}

BEGIN_METADATA(BrowserView)
END_METADATA
