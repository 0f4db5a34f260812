#include "chrome/browser/ui/views/frame/browser_window_factory.h"

#include <utility>

#include "base/check.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/views/tabs/browser_tab_strip_controller.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "chrome/browser/ui/views/tabs/tab_strip_region_view.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/widget/widget.h"

namespace chrome {

BrowserView* CreateBrowserWindow(std::unique_ptr<Browser> browser,
                                 const gfx::Rect& bounds) {
  CHECK(browser);
  Browser* const raw_browser = browser.get();
  BrowserView* const browser_view =
      BrowserView::CreateBrowserWindow(std::move(browser), bounds);
  InitBrowserViewChildren(browser_view);
  browser_view->GetWidget()->Show();
  // The platform's window tells the list when it is activated; the stand-in
  // widget has no activation of its own to report.
  BrowserList::SetLastActive(raw_browser);
  return browser_view;
}

void InitBrowserViewChildren(BrowserView* browser_view) {
  CHECK(browser_view);
  CHECK(!browser_view->tab_strip_region_view());
  CHECK(!browser_view->toolbar());
  Browser* const browser = browser_view->browser();
  if (browser->SupportsWindowFeature(Browser::FEATURE_TABSTRIP)) {
    auto tab_strip = std::make_unique<TabStrip>();
    BrowserTabStripController::CreateForTabStrip(browser->tab_strip_model(),
                                                 tab_strip.get());
    TabStripRegionView* const region = browser_view->AddChildView(
        std::make_unique<TabStripRegionView>(std::move(tab_strip)));
    browser_view->set_tab_strip_region_view(region);
  }
  // Windows without a toolbar or location bar (apps) keep a hidden toolbar,
  // as on the platform.
  ToolbarView* const toolbar = browser_view->AddChildView(
      std::make_unique<ToolbarView>(browser, browser_view));
  toolbar->SetVisible(
      browser->SupportsWindowFeature(Browser::FEATURE_TOOLBAR) ||
      browser->SupportsWindowFeature(Browser::FEATURE_LOCATIONBAR));
  browser_view->set_toolbar(toolbar);
  toolbar->Init();
}

}  // namespace chrome
