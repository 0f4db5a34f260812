// Stand-in for the platform's browser window factory
// (BrowserWindow::CreateBrowserWindow) and for the step of
// BrowserView::InitViews that builds the window's tab strip region and
// toolbar, which the stand-in BrowserView leaves to whoever builds the window.
// UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_WINDOW_FACTORY_H_
#define CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_WINDOW_FACTORY_H_

#include <memory>

#include "chrome/browser/ui/views/frame/browser_view.h"
#include "ui/gfx/geometry/rect.h"

class Browser;

namespace chrome {

// Makes the window of `browser` (its widget owns itself and, through the
// BrowserView, the browser: GetWidget()->CloseNow() ends all three), builds
// its views and shows it as the active window.
BrowserView* CreateBrowserWindow(
    std::unique_ptr<Browser> browser,
    const gfx::Rect& bounds = BrowserView::kDefaultBounds);

// Adds the tab strip region (a TabStrip kept in step with the window's tabs)
// when the window has a tab strip, and the toolbar, to `browser_view`, which
// must have neither yet.
void InitBrowserViewChildren(BrowserView* browser_view);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_WINDOW_FACTORY_H_
