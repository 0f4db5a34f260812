/*
 * Runs the panel against a real browser window with mock time. The fixture opens the window with
 * one tab and a closed panel; tests add captions to a tab's history, announce them through its
 * helper and move the clock to let the panel's refresh timer fire. ShownTexts then reads the rows
 * back from the view, and visibility_runs_ counts the panel's visibility callbacks, so both a
 * missing and a doubled notification show up.
 */
#include "chrome/browser/ui/views/welm_captions/caption_history_panel.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_view.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/base/clipboard/clipboard_buffer.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/webview/webview.h"
#include "ui/views/widget/widget.h"

namespace welm_captions {
namespace {

class CaptionHistoryPanelTest : public testing::Test {
 protected:
  // AddTab needs browser_, so the window comes first. The panel starts without a tab, even though
  // one is open.
  CaptionHistoryPanelTest() {
    browser_view_ = BrowserView::CreateBrowserWindow(
        std::make_unique<Browser>(Browser::CreateParams(test_browser_.profile(),
                                                        /*user_gesture=*/true)),
        gfx::Rect(100, 50, 1000, 700));
    browser_widget_ = browser_view_->GetWidget();
    browser_ = browser_view_->browser();
    first_ = AddTab(u"Standup");
    panel_ = std::make_unique<CaptionHistoryPanel>(browser_view_);
    panel_->set_visibility_changed_callback(
        base::BindRepeating([](int* runs) { ++*runs; }, &visibility_runs_));
  }
  ~CaptionHistoryPanelTest() override {
    // The panel goes first: it points at the browser view, and closing an open window runs the
    // callback that writes visibility_runs_. browser_widget_ is null if the test already closed
    // the browser window.
    panel_.reset();
    if (browser_widget_) {
      browser_widget_->CloseNow();
    }
  }

  // The helper belongs to its WebContents, so the pointer stays valid when ownership moves to the
  // tab strip. The new tab becomes the active one.
  CallCaptionsTabHelper* AddTab(const std::u16string& title) {
    auto contents = std::make_unique<content::WebContents>(
        test_browser_.profile(), GURL("https://meet.example/"));
    contents->SetTitle(title);
    CallCaptionsTabHelper::CreateForWebContents(contents.get());
    CallCaptionsTabHelper* helper =
        CallCaptionsTabHelper::FromWebContents(contents.get());
    browser_->tab_strip_model()->AppendWebContents(std::move(contents),
                                                   /*foreground=*/true);
    return helper;
  }
  // The window has no tab strip nor toolbar: its contents area fills it.
  void SetContentsBounds(const gfx::Rect& screen_bounds) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    browser_widget_->SetBounds(screen_bounds);
    ASSERT_EQ(browser_view_->contents_web_view()->GetBoundsInScreen(),
              screen_bounds);
  }
  // A final in `tab`'s history, as the controller adds it.
  static void AddFinal(CallCaptionsTabHelper* tab, const std::string& text) {
    // Adding to the history tells no one by itself; the notification is what makes an open panel
    // schedule a refresh.
    tab->history().AddFinal(text);
    tab->NotifyHistoryChanged();
  }
  // Row texts of the shown history, in list order.
  std::vector<std::u16string> ShownTexts() {
    std::vector<std::u16string> texts;
    views::View* contents = panel_->view()->contents_for_testing();
    for (views::View* row : contents->children()) {
      // The live label is a child of the same list but not a history row.
      if (row == panel_->view()->live_label_for_testing()) {
        continue;
      }
      // A caption row's source label is its second child.
      views::View* label =
          row->children().size() > 1 ? row->children()[1] : row->children()[0];
      // A row with a single child gives that child's text. The cast is unchecked and relies on the
      // chosen child being a label.
      texts.push_back(static_cast<views::Label*>(label)->GetText());
    }
    return texts;
  }
  void FlushRefresh() {
    task_environment_.FastForwardBy(CaptionHistoryPanel::kRefreshDelay);
  }

  // Declared first and so destroyed last, after the objects whose timers and tasks run on it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::CaptionsTestBrowser test_browser_;
  raw_ptr<BrowserView> browser_view_ = nullptr;
  // Owns itself and the browser view; null once closed.
  raw_ptr<views::Widget> browser_widget_ = nullptr;
  raw_ptr<Browser> browser_ = nullptr;
  CallCaptionsTabHelper* first_ = nullptr;
  std::unique_ptr<CaptionHistoryPanel> panel_;
  int visibility_runs_ = 0;
};

TEST_F(CaptionHistoryPanelTest, EmptyHistoryNeverOpens) {
  // Both calls return before the tab is stored, so the panel neither watches the tab nor builds a
  // window.
  panel_->ShowFor(nullptr);
  panel_->ShowFor(first_);
  EXPECT_EQ(panel_->widget(), nullptr);
  EXPECT_EQ(panel_->tab(), nullptr);
  EXPECT_EQ(visibility_runs_, 0);
}

TEST_F(CaptionHistoryPanelTest, DraftAloneOpensInactiveAndUncapturable) {
  // No final is added, so only the draft check in HistoryIsEmpty lets the panel open.
  first_->history().SetDraft("bol rahe", "");
  panel_->ShowFor(first_);

  ASSERT_NE(panel_->widget(), nullptr);
  const views::Widget::InitParams& params =
      panel_->widget()->init_params_for_testing();
  EXPECT_EQ(params.type, views::Widget::InitParams::TYPE_POPUP);
  EXPECT_EQ(params.ownership, views::Widget::InitParams::CLIENT_OWNS_WIDGET);
  EXPECT_EQ(params.activatable, views::Widget::InitParams::Activatable::kNo);
  EXPECT_EQ(params.shadow_type, views::Widget::InitParams::ShadowType::kDrop);
  EXPECT_EQ(params.name, "WelmCaptionHistory");
  EXPECT_EQ(panel_->widget()->parent(), browser_widget_);
  EXPECT_TRUE(panel_->widget()->IsVisible());
  EXPECT_FALSE(panel_->widget()->IsActive());
  EXPECT_FALSE(panel_->widget()->AreScreenshotsAllowed());
  EXPECT_EQ(panel_->tab(), first_);
  // Building, filling and showing the window count as one change.
  EXPECT_EQ(visibility_runs_, 1);
  EXPECT_TRUE(panel_->view()->live_label_for_testing()->GetVisible());
  EXPECT_EQ(
      panel_->view()->title_label_for_testing()->GetText(),
      l10n_util::GetStringFUTF16(IDS_WELM_CAPTION_HISTORY_TITLE, u"Standup"));
}

TEST_F(CaptionHistoryPanelTest, PlacedAlongTheRightEdge) {
  struct Case {
    gfx::Rect contents;
    gfx::Rect expected;
  };
  // The width is two fifths of the contents, capped at 340. For 1000, 400 is capped and x is 1100
  // - 340 = 760. For 600, 240 fits under the cap and x is 360. For 851, 340.4 rounds down to 340,
  // just at the cap, and x is 861 - 340 = 521. For 7, 2.8 rounds down to 2 and x is 27 - 2 = 25.
  const Case cases[] = {
      {{100, 50, 1000, 700}, {760, 50, 340, 700}},
      {{0, 80, 600, 500}, {360, 80, 240, 500}},
      {{10, 0, 851, 300}, {521, 0, 340, 300}},
      {{20, 20, 7, 90}, {25, 20, 2, 90}},
  };
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  for (const Case& c : cases) {
    SetContentsBounds(c.contents);
    EXPECT_EQ(panel_->widget()->GetWindowBoundsInScreen(), c.expected)
        << c.contents.ToString();
    EXPECT_TRUE(panel_->widget()->IsVisible());
  }
}

TEST_F(CaptionHistoryPanelTest, FollowsTheContentsAreaInsideTheWindow) {
  // The window itself stays put, so only the view observer can report this move. The area's top
  // lands at 50 + 80 = 130 on the screen, and the right edge stays at 1100.
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  // As when a toolbar takes the top of the window.
  browser_view_->contents_web_view()->SetBoundsRect(
      gfx::Rect(0, 80, 1000, 620));
  EXPECT_EQ(panel_->widget()->GetWindowBoundsInScreen(),
            gfx::Rect(760, 130, 340, 620));
}

TEST_F(CaptionHistoryPanelTest, EmptyAreaHidesWithoutClosing) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  ASSERT_EQ(visibility_runs_, 1);

  for (const gfx::Rect& empty :
       {gfx::Rect(100, 50, 0, 700), gfx::Rect(100, 50, 1000, 0)}) {
    // Zero width and zero height are tried apart, as either alone must hide the panel. Opening
    // counts one run and each of the two rounds adds a hide and a show, which makes five.
    SetContentsBounds(empty);
    ASSERT_NE(panel_->widget(), nullptr);
    EXPECT_FALSE(panel_->widget()->IsVisible());
    SetContentsBounds(gfx::Rect(100, 50, 1000, 700));
    EXPECT_TRUE(panel_->widget()->IsVisible());
    EXPECT_FALSE(panel_->widget()->IsActive());
    EXPECT_FALSE(panel_->widget()->AreScreenshotsAllowed());
  }
  // Each hide and each show told the controller.
  EXPECT_EQ(visibility_runs_, 5);
}

TEST_F(CaptionHistoryPanelTest, TabFullscreenHidesWithoutClosing) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  content::WebContents* active =
      browser_->tab_strip_model()->GetActiveWebContents();

  // The panel looks at fullscreen only when it updates its bounds, so a bounds change follows each
  // switch. The new area is not empty, which leaves fullscreen as the only reason to hide.
  browser_->EnterFullscreenModeForTab(active->GetPrimaryMainFrame());
  SetContentsBounds(gfx::Rect(0, 0, 1200, 800));
  ASSERT_NE(panel_->widget(), nullptr);
  EXPECT_FALSE(panel_->widget()->IsVisible());

  browser_->ExitFullscreenModeForTab(active);
  SetContentsBounds(gfx::Rect(100, 50, 1000, 700));
  EXPECT_TRUE(panel_->widget()->IsVisible());
}

TEST_F(CaptionHistoryPanelTest, RefreshesCoalesceWithin250ms) {
  AddFinal(first_, "one");
  panel_->ShowFor(first_);
  ASSERT_EQ(ShownTexts(), (std::vector<std::u16string>{u"one"}));

  // The first final was added before the panel watched the tab, so this one starts the timer. The
  // next comes at 200 ms and joins it.
  AddFinal(first_, "two");
  task_environment_.FastForwardBy(base::Milliseconds(200));
  AddFinal(first_, "three");
  EXPECT_EQ(ShownTexts(), (std::vector<std::u16string>{u"one"}));

  // One refresh, 250 ms after the first request, shows both.
  task_environment_.FastForwardBy(base::Milliseconds(50));
  EXPECT_EQ(ShownTexts(),
            (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_FALSE(panel_->refresh_pending_for_testing());

  // The later request did not start a second refresh.
  first_->history().AddFinal("unannounced");
  // A second timer started at 200 ms would fire at 450 ms and show a fourth row.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(ShownTexts().size(), 3u);
}

TEST_F(CaptionHistoryPanelTest, RefreshOfEmptyHistoryCloses) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  visibility_runs_ = 0;

  // The panel closes from the refresh, not from the change itself, so the delay has to pass first.
  first_->ClearHistory();
  FlushRefresh();

  EXPECT_EQ(panel_->widget(), nullptr);
  EXPECT_EQ(panel_->tab(), nullptr);
  EXPECT_EQ(visibility_runs_, 1);
}

TEST_F(CaptionHistoryPanelTest, SwitchingTabsStartsFromAnEmptyList) {
  AddFinal(first_, "alpha");
  panel_->ShowFor(first_);
  // Set to true so that the switch has something to reset. It also starts the refresh timer.
  panel_->SetStartPending(true);
  CallCaptionsTabHelper* second = AddTab(u"Review");
  // The same entry id as the first tab's row, with the same revision: only a
  // cleared list shows the new text.
  AddFinal(second, "beta");

  panel_->ShowFor(second);

  EXPECT_EQ(panel_->tab(), second);
  EXPECT_FALSE(panel_->start_pending());
  EXPECT_EQ(ShownTexts(), (std::vector<std::u16string>{u"beta"}));
  EXPECT_EQ(
      panel_->view()->title_label_for_testing()->GetText(),
      l10n_util::GetStringFUTF16(IDS_WELM_CAPTION_HISTORY_TITLE, u"Review"));

  // The first tab's changes no longer reach the panel.
  FlushRefresh();
  // The switch left the timer from SetStartPending running, and the flush has used it up. A
  // pending refresh here could only come from this change in the first tab.
  AddFinal(first_, "gamma");
  EXPECT_FALSE(panel_->refresh_pending_for_testing());
}

TEST_F(CaptionHistoryPanelTest, NoticeShowsWhileCaptionsAreOff) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  views::Label* notice = panel_->view()->notice_label();
  // The tab's captions are off and no start is pending, the one combination that shows the notice.
  EXPECT_TRUE(notice->GetVisible());

  panel_->SetStartPending(true);
  EXPECT_TRUE(panel_->refresh_pending_for_testing());
  FlushRefresh();
  EXPECT_FALSE(notice->GetVisible());

  // An unchanged value asks for nothing.
  panel_->SetStartPending(true);
  EXPECT_FALSE(panel_->refresh_pending_for_testing());

  // A change of the tab's captions state refreshes too.
  first_->NotifyCaptionsStateChanged();
  EXPECT_TRUE(panel_->refresh_pending_for_testing());
}

TEST_F(CaptionHistoryPanelTest, CopyWritesTheExportWithMarkers) {
  // These are added without notifications, which is enough because ShowFor reads the whole history
  // when it opens.
  first_->history().AddFinal("one");
  first_->history().AddMarker(CaptionHistory::kNewStreamMarker);
  first_->history().AddFinal("two");
  first_->history().AddMarker(CaptionHistory::kResumeMarker);
  first_->history().AddFinal("three");
  panel_->ShowFor(first_);

  panel_->OnCopyHistoryPressed();

  std::u16string copied;
  ui::Clipboard::GetForCurrentThread()->ReadText(
      ui::ClipboardBuffer::kCopyPaste, nullptr, &copied);
  const std::u16string expected = first_->history().ExportText(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_NEW_STREAM),
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_RESUMED));
  EXPECT_EQ(copied, expected);
  // Equality alone would also hold if the export left out its markers, so one marker text is
  // looked for.
  EXPECT_NE(
      copied.find(l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_RESUMED)),
      std::u16string::npos);
}

TEST_F(CaptionHistoryPanelTest, ClosePressedWithRefreshPending) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  AddFinal(first_, "pending");
  ASSERT_TRUE(panel_->refresh_pending_for_testing());

  panel_->OnCloseHistoryPressed();
  // Not inside the press itself.
  EXPECT_NE(panel_->widget(), nullptr);
  // Runs the posted close without moving the clock, so the refresh due in 250 ms cannot fire
  // first. The later second shows that closing stopped that timer.
  task_environment_.RunUntilIdle();

  EXPECT_EQ(panel_->widget(), nullptr);
  EXPECT_FALSE(panel_->refresh_pending_for_testing());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(panel_->widget(), nullptr);
}

TEST_F(CaptionHistoryPanelTest, PostedCloseOutlivedByNothing) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  // The close task is still queued when the panel is destroyed. It holds a weak pointer, so it
  // must do nothing when it runs; a task that used the freed panel would crash or trip a memory
  // checker.
  panel_->OnCloseHistoryPressed();
  panel_.reset();
  task_environment_.RunUntilIdle();
}

TEST_F(CaptionHistoryPanelTest, BrowserWindowGoingAwayCloses) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  visibility_runs_ = 0;

  browser_widget_->CloseNow();
  // Cleared so that the fixture's destructor does not close the window a second time.
  browser_widget_ = nullptr;

  EXPECT_EQ(panel_->widget(), nullptr);
  EXPECT_EQ(panel_->tab(), nullptr);
  EXPECT_EQ(visibility_runs_, 1);
}

TEST_F(CaptionHistoryPanelTest, ReopensAfterClose) {
  AddFinal(first_, "hello");
  panel_->ShowFor(first_);
  // Closing forgets the tab, so showing the same one again has to observe it anew and fill a new,
  // empty view.
  panel_->Close();
  EXPECT_EQ(panel_->widget(), nullptr);
  panel_->ShowFor(first_);
  ASSERT_NE(panel_->widget(), nullptr);
  EXPECT_EQ(ShownTexts(), (std::vector<std::u16string>{u"hello"}));
}

}  // namespace
}  // namespace welm_captions
