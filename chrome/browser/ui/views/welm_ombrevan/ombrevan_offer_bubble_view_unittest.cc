/*
 * Tests the offer bubble in a real browser window with two tabs, the first one active. Each test
 * goes through Show, which asks for an offer on a tab and counts the answers in accepted_ and
 * declined_, then drives the window, the tab strip or the buttons. Because a closed widget is
 * deleted by a later task, the tests check the host right after the action and the counters again
 * once the task queue has run dry.
 */
#include "chrome/browser/ui/views/welm_ombrevan/ombrevan_offer_bubble_view.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/test/browser_ui_test_environment.h"
#include "chrome/browser/ui/test/scoped_test_caption_model_store.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/frame/browser_window_factory.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "chrome/browser/welm_ombrevan/ombrevan_offer_bubble.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/test/button_test_api.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

class OmbrevanOfferBubbleHostTest : public testing::Test {
 protected:
  // Both tabs are appended as active, which leaves the second one selected, so tab 0 is activated
  // again. The window takes over the browser, and browser_ stays as a plain pointer to it. Verbose
  // logging is raised to 1 for the tests that look for refusal messages.
  OmbrevanOfferBubbleHostTest() {
    auto browser = Browser::Create(
        Browser::CreateParams(Browser::TYPE_NORMAL, profile_, true));
    browser_ = browser.get();
    for (const char* url : {"https://a.example/", "https://b.example/"}) {
      browser_->tab_strip_model()->AppendWebContents(
          std::make_unique<content::WebContents>(profile_, GURL(url)), true);
    }
    browser_->tab_strip_model()->ActivateTabAt(0);
    browser_view_ = chrome::CreateBrowserWindow(std::move(browser),
                                                gfx::Rect(0, 0, 1280, 800));
    logging::SetVlogLevel(1);
  }
  // The window goes first, then the tasks it left behind, then the caption model store and its
  // tasks, all while the task environment and the profile still exist.
  ~OmbrevanOfferBubbleHostTest() override {
    logging::SetVlogLevel(0);
    browser_view_->GetWidget()->CloseNow();
    task_environment_.RunUntilIdle();
    caption_models_.reset();
    task_environment_.RunUntilIdle();
  }

  content::WebContents* tab(int index) {
    return browser_->tab_strip_model()->GetWebContentsAt(index);
  }
  OmbrevanOfferBubbleHost* host() {
    return browser_view_->ombrevan_offer_bubble_host();
  }
  // Returns whether the offer was shown. Each callback adds one to its counter, so a callback that
  // runs for a mere close would show up as a wrong count.
  bool Show(content::WebContents* tab) {
    return ShowOmbrevanOfferBubble(
        tab, u"Ada", base::BindOnce([](int* n) { ++*n; }, &accepted_),
        base::BindOnce([](int* n) { ++*n; }, &declined_));
  }

  // Declared first and so destroyed last, after everything that may post tasks. With mock time,
  // RunUntilIdle runs what is due without moving the clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  BrowserUiTestEnvironment environment_;
  Profile* const profile_ = environment_.MakeProfile();
  // Optional so that the destructor can drop it early and then run the remaining tasks.
  std::optional<ScopedTestCaptionModelStore> caption_models_{std::in_place};
  base::test::ScopedLogCapture log_;
  raw_ptr<Browser> browser_ = nullptr;
  raw_ptr<BrowserView> browser_view_ = nullptr;
  int accepted_ = 0;
  int declined_ = 0;
};

TEST_F(OmbrevanOfferBubbleHostTest, TheWindowIsTheOfferWindowOfItsTabs) {
  ASSERT_NE(host(), nullptr);
  EXPECT_EQ(OmbrevanOfferBubbleWindow::FromTab(tab(0)), host());
  // This tab is added in the background after the host was made, so only the tab strip observer
  // can have registered it.
  browser_->tab_strip_model()->AppendWebContents(
      std::make_unique<content::WebContents>(profile_,
                                             GURL("https://c.example/")),
      false);
  EXPECT_EQ(OmbrevanOfferBubbleWindow::FromTab(tab(2)), host());

  // The detached contents stay alive here, so their cleared registration can still be read.
  std::unique_ptr<content::WebContents> detached =
      browser_->tab_strip_model()->DetachWebContentsAtForInsertion(2);
  EXPECT_EQ(OmbrevanOfferBubbleWindow::FromTab(detached.get()), nullptr);
}

TEST_F(OmbrevanOfferBubbleHostTest, ShowsUnderTheLocationBarAndAnswersOnce) {
  // Tab 0 is the active one, so an offer for tab 1 is refused before any widget is made.
  EXPECT_FALSE(Show(tab(1)));
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: tab not active"));
  EXPECT_EQ(host()->bubble_widget(), nullptr);

  ASSERT_TRUE(Show(tab(0)));
  views::Widget* widget = host()->bubble_widget();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->IsVisible());
  EXPECT_EQ(widget->type(), views::Widget::InitParams::TYPE_BUBBLE);
  EXPECT_EQ(widget->parent(), browser_view_->GetWidget());
  const gfx::Rect bar =
      browser_view_->toolbar()->location_bar()->GetBoundsInScreen();
  EXPECT_EQ(widget->GetWindowBoundsInScreen().origin(),
            gfx::Point(bar.x(), bar.bottom()));
  OmbrevanOfferBubbleView* view = host()->bubble_view();
  EXPECT_EQ(view->title()->GetText(),
            GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE, u"Ada"));

  views::test::ButtonTestApi(view->ok_button()).NotifyDefaultMouseClick();
  EXPECT_EQ(accepted_, 1);
  EXPECT_EQ(declined_, 0);
  // The host forgets the bubble during the click itself; the widget is deleted when the tasks
  // below run.
  EXPECT_EQ(host()->bubble_widget(), nullptr);
  task_environment_.RunUntilIdle();

  ASSERT_TRUE(Show(tab(0)));
  views::test::ButtonTestApi(host()->bubble_view()->cancel_button())
      .NotifyDefaultMouseClick();
  // Destroying the view also dismisses the offer, so the counts are read after that: one accept
  // from the first offer, one decline from the second, and nothing extra.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(accepted_, 1);
  EXPECT_EQ(declined_, 1);
}

TEST_F(OmbrevanOfferBubbleHostTest, LeavingTheTabClosesItUnanswered) {
  struct Case {
    const char* name;
    void (*leave)(TabStripModel* tabs);
  };
  // The order matters: the second case removes tab 0 for good, while the first only moves the
  // selection, which the loop sets back.
  const Case cases[] = {
      {"another tab is activated",
       [](TabStripModel* tabs) { tabs->ActivateTabAt(1); }},
      {"the tab is closed",
       [](TabStripModel* tabs) { tabs->CloseWebContentsAt(0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TabStripModel* tabs = browser_->tab_strip_model();
    tabs->ActivateTabAt(0);
    ASSERT_TRUE(Show(tab(0)));
    views::Widget* widget = host()->bubble_widget();
    c.leave(tabs);
    EXPECT_EQ(host()->bubble_widget(), nullptr);
    // The widget pointer can still be read here because its deletion waits for RunUntilIdle below.
    EXPECT_FALSE(widget->IsVisible());
    task_environment_.RunUntilIdle();
    EXPECT_EQ(accepted_, 0);
    EXPECT_EQ(declined_, 0);
  }
}

TEST_F(OmbrevanOfferBubbleHostTest, NoBubbleWithoutAShownLocationBar) {
  // The tab is still the active one, so the refusal can come only from the hidden window.
  browser_view_->GetWidget()->Hide();
  EXPECT_FALSE(Show(tab(0)));
  EXPECT_TRUE(
      log_.Contains("welm_ombrevan offer: no address bar to anchor to"));
}

}  // namespace
