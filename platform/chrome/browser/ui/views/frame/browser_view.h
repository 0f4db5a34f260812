// Stand-in for the platform's BrowserView: the root view of a browser
// window's widget, tied to its Browser. It lays out the tab strip region and
// the toolbar (when the window's builder gives them) and, below them, the
// contents web view, which shows the active tab and whose bounds are the tab
// contents area (every new tab is sized to it), with the window's toast painted
// over it. Owned by its widget (the widget's contents view); it may own its
// Browser. UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_

#include <cstddef>
#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/views/controls/webview/webview.h"
#include "ui/views/view.h"

class Browser;
class OmbrevanOfferBubbleHost;
class TabStripRegionView;
class ToolbarView;

namespace content {
class WebContents;
}  // namespace content

namespace views {
class Widget;
}  // namespace views

namespace welm_captions {
class CaptionPillController;
}  // namespace welm_captions

class BrowserView : public views::View, public TabStripModelObserver {
  METADATA_HEADER(BrowserView, views::View)

 public:
  // The size of a window made without bounds.
  static constexpr gfx::Rect kDefaultBounds = gfx::Rect(0, 0, 1200, 800);

  // Owns `browser`.
  explicit BrowserView(std::unique_ptr<Browser> browser);
  // `browser` must outlive the view.
  explicit BrowserView(Browser* browser);
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;
  ~BrowserView() override;

  // Makes the browser window: a widget that owns itself (it goes with
  // CloseNow, or Close on the next turn) holding a BrowserView that owns
  // `browser`. Not shown.
  static BrowserView* CreateBrowserWindow(
      std::unique_ptr<Browser> browser,
      const gfx::Rect& bounds = kDefaultBounds);

  static BrowserView* GetBrowserViewForBrowser(const Browser* browser);
  static BrowserView* GetBrowserViewForNativeWindow(gfx::NativeWindow window);

  Browser* browser() const { return browser_; }
  content::WebContents* GetActiveWebContents() const;
  // Shows the active tab; its bounds are the tab contents area.
  views::WebView* contents_web_view() const { return contents_web_view_; }

  // The platform makes these in InitViews; here whoever builds the window
  // adds them as children and says so.
  TabStripRegionView* tab_strip_region_view() const {
    return tab_strip_region_view_;
  }
  // Templates so that this header needs only declarations of the two
  // classes: the conversion to views::View happens where they are complete.
  template <typename T>
  void set_tab_strip_region_view(T* view) {
    tab_strip_region_view_ = view;
    SetTabStripRegionViewImpl(view);
  }
  void set_tab_strip_region_view(std::nullptr_t) {
    tab_strip_region_view_ = nullptr;
    SetTabStripRegionViewImpl(nullptr);
  }
  ToolbarView* toolbar() const { return toolbar_; }
  template <typename T>
  void set_toolbar(T* toolbar) {
    toolbar_ = toolbar;
    SetToolbarImpl(toolbar);
  }
  void set_toolbar(std::nullptr_t) {
    toolbar_ = nullptr;
    SetToolbarImpl(nullptr);
  }
  // With vertical tabs the tab strip region runs down the left side.
  bool ShouldDrawVerticalTabs() const { return vertical_tabs_; }
  void SetVerticalTabsForTesting(bool vertical);

  // The captions button, pill and history panel of a normal window; made
  // once the view is in its widget.
  welm_captions::CaptionPillController* caption_pill_controller() const {
    return caption_pill_controller_.get();
  }

  // The sign-in offer's bubble host of a normal window: the offer window of
  // each of its tabs; made once the view is in its widget.
  OmbrevanOfferBubbleHost* ombrevan_offer_bubble_host() const {
    return ombrevan_offer_bubble_host_.get();
  }

  // views::View:
  void Layout(PassKey) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;

 protected:
  // views::View:
  void OnPaint(gfx::Canvas* canvas) override;
  void AddedToWidget() override;
  void ChildPreferredSizeChanged(views::View* child) override;

 private:
  void Init();
  void SetTabStripRegionViewImpl(views::View* view);
  void SetToolbarImpl(views::View* view);
  void UpdateActiveWebContents();

  std::unique_ptr<Browser> owned_browser_;
  const raw_ptr<Browser> browser_;
  raw_ptr<views::WebView> contents_web_view_ = nullptr;
  // Paints the window's toast over the contents.
  raw_ptr<views::View> toast_view_ = nullptr;
  raw_ptr<TabStripRegionView> tab_strip_region_view_ = nullptr;
  raw_ptr<ToolbarView> toolbar_ = nullptr;
  // The same two, as views.
  raw_ptr<views::View> tab_strip_region_as_view_ = nullptr;
  raw_ptr<views::View> toolbar_as_view_ = nullptr;
  bool vertical_tabs_ = false;
  std::unique_ptr<welm_captions::CaptionPillController>
      caption_pill_controller_;
  std::unique_ptr<OmbrevanOfferBubbleHost> ombrevan_offer_bubble_host_;
  base::ScopedObservation<TabStripModel, TabStripModelObserver>
      tab_strip_observation_{this};
};

#endif  // CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_
