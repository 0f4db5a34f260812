/*
 * Tests that a window built by CreateBrowserWindow gets the views its type calls for, and that its
 * tab strip follows the tab model afterwards. The tests build a Browser, move it into the factory,
 * check the resulting views and then close the widget, which ends the view and the browser too.
 * Raw pointers into the window are therefore only good until CloseNow. Checks that depend on
 * posted work come after RunUntilIdle.
 */
#include "chrome/browser/ui/views/frame/browser_window_factory.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/test/browser_ui_test_environment.h"
#include "chrome/browser/ui/test/scoped_test_caption_model_store.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/tabs/tab_hover_card_bubble_view.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "chrome/browser/ui/views/tabs/tab_strip_region_view.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_panel.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_view.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/views/view_utils.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace chrome {
namespace {

// Wide enough that the three tabs left in the first test fit at their full 240 each, so the
// strip's preferred width is not squeezed.
constexpr gfx::Rect kBounds(0, 0, 1280, 800);

class BrowserWindowFactoryTest : public testing::Test {
 protected:
  // Runs pending tasks before the caption store goes and again after it, so that tasks posted by
  // the windows or by the store's own teardown run while the profile and the task environment
  // still exist.
  ~BrowserWindowFactoryTest() override {
    task_environment_.RunUntilIdle();
    caption_models_.reset();
    task_environment_.RunUntilIdle();
  }

  // The caller owns the browser until it moves it into CreateBrowserWindow; a raw pointer taken
  // before the move stays good until the window closes.
  std::unique_ptr<Browser> MakeBrowser(Browser::Type type) {
    return Browser::Create(Browser::CreateParams(type, profile_, true));
  }
  // Appends in the foreground, so the tab added last is the active one.
  void AddTab(Browser* browser, const char* url) {
    browser->tab_strip_model()->AppendWebContents(
        std::make_unique<content::WebContents>(profile_, GURL(url)), true);
  }
  // Only for windows that have a tab strip region, since the region is used without a null check.
  // The result is null if the region's view is not a TabStrip.
  static TabStrip* StripOf(BrowserView* browser_view) {
    return views::AsViewClass<TabStrip>(
        browser_view->tab_strip_region_view()->tab_strip_view());
  }

  // Declared first, so it is built before and destroyed after the members that may post tasks.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Has to precede profile_, whose initializer calls it.
  BrowserUiTestEnvironment environment_;
  Profile* const profile_ = environment_.MakeProfile();
  // Normal windows get a caption pill controller; keep its store off the
  // user's data directory.
  std::optional<ScopedTestCaptionModelStore> caption_models_{std::in_place};
};

TEST_F(BrowserWindowFactoryTest, NormalWindowIsShownWithTabStripInStep) {
  std::unique_ptr<Browser> owned = MakeBrowser(Browser::TYPE_NORMAL);
  Browser* const browser = owned.get();
  // Both tabs are added before any strip exists, so the strip can learn of them only from the
  // controller's loop over the model, not from a notification.
  AddTab(browser, "https://a.example/");
  AddTab(browser, "https://b.example/");
  BrowserView* const browser_view =
      CreateBrowserWindow(std::move(owned), kBounds);
  views::Widget* const widget = browser_view->GetWidget();
  EXPECT_TRUE(widget->IsVisible());
  EXPECT_EQ(widget->GetWindowBoundsInScreen(), kBounds);
  EXPECT_EQ(BrowserList::GetInstance()->GetLastActive(), browser);
  // The last test checks the opposite: other window types have no such controller.
  EXPECT_NE(browser_view->caption_pill_controller(), nullptr);

  ToolbarView* const toolbar = browser_view->toolbar();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->parent(), browser_view);
  EXPECT_EQ(toolbar->display_mode(), ToolbarView::DisplayMode::NORMAL);
  ASSERT_NE(browser_view->tab_strip_region_view(), nullptr);
  TabStrip* const strip = StripOf(browser_view);
  ASSERT_NE(strip, nullptr);

  // The strip starts with the tabs the window already had and follows the
  // model; the tab well follows the strip.
  EXPECT_EQ(strip->GetTabCount(), 2);
  // These changes reach the strip through the model's observer: two tabs plus two, less the one
  // closed, leaves 3.
  AddTab(browser, "https://c.example/");
  AddTab(browser, "https://d.example/");
  browser->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  EXPECT_EQ(strip->GetTabCount(), 3);
  // The tab well takes up the region's new width in a posted task, so the widths are compared only
  // after the queue has run.
  task_environment_.RunUntilIdle();
  const int region_width =
      browser_view->tab_strip_region_view()->GetPreferredSize().width();
  // Three tabs ask for 3 * 240 = 720, and the region adds the new tab button's width.
  EXPECT_EQ(region_width, 3 * TabStrip::kStandardTabWidth +
                              TabStripRegionView::kNewTabButtonWidth);
  ASSERT_NE(toolbar->welm_tab_well(), nullptr);
  EXPECT_EQ(toolbar->welm_tab_well()->width(), region_width);
  // The contents sit below the tab strip and the toolbar.
  EXPECT_EQ(browser_view->contents_web_view()->y(),
            TabStrip::kTabHeight + ToolbarView::kHeight);

  // Closing the window ends its browser and tabs, the strip's controller
  // with them.
  widget->CloseNow();
  // Lets work posted during the close finish; browser, toolbar and strip are dangling from here
  // on.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

// A page may set a title of any length; the tab strip, the hover card and the
// caption history's header all show the part the tab keeps.
TEST_F(BrowserWindowFactoryTest, AHugeTitleIsShownAsTheTabKeepsIt) {
  std::unique_ptr<Browser> owned = MakeBrowser(Browser::TYPE_NORMAL);
  Browser* const browser = owned.get();
  AddTab(browser, "https://a.example/");
  // Stays valid when the browser is moved below, as only its owner changes.
  content::WebContents* const tab =
      browser->tab_strip_model()->GetWebContentsAt(0);
  // FromWebContents finds the helper further down only because it is attached here.
  welm_captions::CallCaptionsTabHelper::CreateForWebContents(tab);
  BrowserView* const browser_view =
      CreateBrowserWindow(std::move(owned), kBounds);
  // Past the bound by far, with a pair of surrogates (U+1F600) across it.
  const std::u16string kept(content::kMaxTitleChars - 1, u'x');
  // The kept part is one unit short of the bound and the emoji takes two UTF-16 units, so the
  // bound falls between its halves. The tab drops the whole pair rather than keep half of it,
  // which leaves exactly `kept`.
  tab->SetTitle(kept + u"\U0001F600" + std::u16string(500000, u'y'));
  ASSERT_EQ(tab->GetTitle(), kept);

  EXPECT_EQ(StripOf(browser_view)->GetTabPaintInfo(0).title, kept);
  EXPECT_EQ(TabHoverCardBubbleView::GetTitleText(tab), kept);
  welm_captions::CallCaptionsTabHelper* const captions =
      welm_captions::CallCaptionsTabHelper::FromWebContents(tab);
  captions->history().AddFinal("namaste");
  welm_captions::CaptionHistoryPanel panel(browser_view);
  panel.ShowFor(captions);
  ASSERT_NE(panel.view(), nullptr);
  EXPECT_EQ(panel.view()->title_text(), u"Captions \u2014 " + kept);

  // The panel was made for this browser view, so it is closed while the view still exists.
  panel.Close();
  browser_view->GetWidget()->CloseNow();
}

TEST_F(BrowserWindowFactoryTest, OtherWindowTypesHaveNoTabStrip) {
  struct Case {
    Browser::Type type;
    bool toolbar_visible;
  };
  // The factory shows the toolbar if the window supports either the toolbar or the location bar
  // feature, which here holds only for the popup.
  const Case kCases[] = {
      {Browser::TYPE_POPUP, true},
      {Browser::TYPE_APP, false},
      {Browser::TYPE_DEVTOOLS, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    BrowserView* const browser_view =
        CreateBrowserWindow(MakeBrowser(c.type), kBounds);
    // Added once the window is up, to check that a tab arriving does not create a strip.
    AddTab(browser_view->browser(), "https://a.example/");
    task_environment_.RunUntilIdle();
    EXPECT_EQ(browser_view->tab_strip_region_view(), nullptr);
    ToolbarView* const toolbar = browser_view->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->display_mode(), ToolbarView::DisplayMode::LOCATION);
    EXPECT_EQ(toolbar->welm_tab_well(), nullptr);
    EXPECT_EQ(toolbar->GetVisible(), c.toolbar_visible);
    // A hidden toolbar takes no height, so the contents then start at the top edge.
    EXPECT_EQ(browser_view->contents_web_view()->y(),
              c.toolbar_visible ? ToolbarView::kHeight : 0);
    EXPECT_EQ(browser_view->caption_pill_controller(), nullptr);
    // Closed inside the loop, so that the next type starts without a leftover window and the final
    // check covers all three.
    browser_view->GetWidget()->CloseNow();
  }
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

}  // namespace
}  // namespace chrome
