/*
 * Tests BrowserView in a real widget: its lookups, its layout, which tab it shows, and what is
 * destroyed with it. One test uses a window that owns its browser and closes through its widget;
 * the other puts the view over a browser the test keeps. Neither sets a tab strip or toolbar, so
 * the contents area fills the whole window and its expected bounds equal the window's.
 */
#include "chrome/browser/ui/views/frame/browser_view.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/views/controls/webview/webview.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

class BrowserViewTest : public testing::Test {
 protected:
  std::unique_ptr<content::WebContents> Tab(const std::string& path) {
    return std::make_unique<content::WebContents>(
        &profile_, GURL("https://example.com/" + path));
  }

  base::test::TaskEnvironment task_environment_;
  // Declared after the task environment and before any browser a test makes, so it outlives the
  // tabs and browsers that point to it.
  Profile profile_{base::FilePath(), nullptr, nullptr};
};

// A popup window: normal windows also make the captions controller, which
// needs the browser process (its own tests cover that).
TEST_F(BrowserViewTest, WindowShowsTheActiveTabAndGoesWithItsWidget) {
  std::unique_ptr<Browser> owned = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, &profile_, true));
  // Kept because ownership moves into the window on the next line.
  Browser* browser = owned.get();
  BrowserView* view = BrowserView::CreateBrowserWindow(std::move(owned));
  views::Widget* widget = view->GetWidget();
  ASSERT_TRUE(widget);
  EXPECT_EQ(BrowserView::GetBrowserViewForBrowser(browser), view);
  EXPECT_EQ(
      BrowserView::GetBrowserViewForNativeWindow(widget->GetNativeWindow()),
      view);
  EXPECT_EQ(widget->GetWindowBoundsInScreen(), gfx::Rect(0, 0, 1200, 800));
  EXPECT_EQ(view->contents_web_view()->bounds(), gfx::Rect(0, 0, 1200, 800));
  EXPECT_EQ(view->contents_web_view()->GetWebContents(), nullptr);
  // The view is in a widget by now, so it is the popup type that leaves the controller unmade.
  EXPECT_EQ(view->caption_pill_controller(), nullptr);

  TabStripModel* tabs = browser->tab_strip_model();
  tabs->AppendWebContents(Tab("a"), /*foreground=*/true);
  tabs->AppendWebContents(Tab("b"), /*foreground=*/false);
  EXPECT_EQ(view->contents_web_view()->GetWebContents(),
            tabs->GetWebContentsAt(0));
  // Its pages are laid out in the contents area, even in a tab behind.
  EXPECT_EQ(tabs->GetWebContentsAt(1)->GetSize(), gfx::Size(1200, 800));
  // The view isn't told directly; it hears of the switch by observing the tab strip.
  tabs->ActivateTabAt(1);
  EXPECT_EQ(view->contents_web_view()->GetWebContents(),
            tabs->GetWebContentsAt(1));
  EXPECT_EQ(view->GetActiveWebContents(), tabs->GetWebContentsAt(1));

  // Moves and shrinks the window at once, so the screen bounds check the offset as well as the
  // size.
  widget->SetBounds(gfx::Rect(50, 60, 800, 600));
  EXPECT_EQ(view->contents_web_view()->GetBoundsInScreen(),
            gfx::Rect(50, 60, 800, 600));
  // The shown tab follows the area; one behind takes it when shown.
  EXPECT_EQ(tabs->GetWebContentsAt(1)->GetSize(), gfx::Size(800, 600));
  // The hidden tab keeps the size given on insertion, 1200x800, until activating it puts it in the
  // web view.
  EXPECT_EQ(tabs->GetWebContentsAt(0)->GetSize(), gfx::Size(1200, 800));
  tabs->ActivateTabAt(0);
  EXPECT_EQ(tabs->GetWebContentsAt(0)->GetSize(), gfx::Size(800, 600));

  // The window takes the view and its browser with it.
  const size_t browsers = BrowserList::GetInstance()->size();
  widget->CloseNow();
  // The browser is already destroyed here; its old address serves only as a key for the lookup and
  // is not dereferenced.
  EXPECT_EQ(BrowserView::GetBrowserViewForBrowser(browser), nullptr);
  EXPECT_EQ(BrowserList::GetInstance()->size(), browsers - 1);
}

TEST_F(BrowserViewTest, ViewOverABorrowedBrowserLeavesItAlive) {
  std::unique_ptr<Browser> browser = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, &profile_, true));
  browser->tab_strip_model()->AppendWebContents(Tab("a"), true);
  {
    // The test owns this widget, so leaving the block destroys it and its view while the browser
    // lives on outside.
    views::Widget widget;
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_WINDOW);
    params.bounds = gfx::Rect(0, 0, 300, 200);
    widget.Init(std::move(params));
    BrowserView* view =
        widget.SetContentsView(std::make_unique<BrowserView>(browser.get()));
    EXPECT_EQ(view->browser(), browser.get());
    // The tab was added before the view existed, so this relies on the view picking up the active
    // tab when it is set up.
    EXPECT_EQ(view->contents_web_view()->GetWebContents(),
              browser->tab_strip_model()->GetActiveWebContents());
  }
  // The view removed its own entry on destruction, though the browser it was keyed by is still
  // alive.
  EXPECT_EQ(BrowserView::GetBrowserViewForBrowser(browser.get()), nullptr);
  // The browser still works: its tab strip is intact.
  EXPECT_EQ(browser->tab_strip_model()->count(), 1);
}

}  // namespace
