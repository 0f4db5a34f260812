/*
 * Tests how Navigate picks a window and a tab by disposition, and what it records. Each test
 * starts with an empty log and one window holding a single a.test tab, active at index 0. The
 * targets are other addresses, so no open tab already shows them. Results are read from the tab
 * strip, the fields written back into `params` and the opened-tab log.
 */
#include "chrome/browser/ui/browser_navigator.h"

#include <memory>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/test/browser_ui_test_environment.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

class BrowserNavigatorTest : public testing::Test {
 protected:
  // Also called by a test body to start over: the process-wide log has to be emptied, and
  // assigning `browser_` destroys the window of the round before.
  void SetUp() override {
    ClearOpenedTabsForTesting();
    browser_ = Browser::Create(Browser::CreateParams(profile_, true));
    tabs()->AppendWebContents(std::make_unique<content::WebContents>(
                                  profile_, GURL("https://a.test/")),
                              true);
  }

  TabStripModel* tabs() { return browser_->tab_strip_model(); }

  base::test::TaskEnvironment task_environment_;
  BrowserUiTestEnvironment environment_;
  // Members are destroyed in reverse order, so the window goes before the environment that made
  // its profile.
  Profile* const profile_ = environment_.MakeProfile();
  std::unique_ptr<Browser> browser_;
};

TEST_F(BrowserNavigatorTest, TabDispositionsInAWindow) {
  struct Case {
    WindowOpenDisposition disposition;
    int expected_count;
    int expected_active;
  };
  // Starting from one tab, a foreground tab lands at index 1 and becomes active, a background tab
  // leaves index 0 active, and CURRENT_TAB keeps the count at 1.
  const Case kCases[] = {
      {WindowOpenDisposition::NEW_FOREGROUND_TAB, 2, 1},
      {WindowOpenDisposition::NEW_BACKGROUND_TAB, 2, 0},
      {WindowOpenDisposition::CURRENT_TAB, 1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.disposition));
    SetUp();
    NavigateParams params(browser_.get(), GURL("https://b.test/"),
                          ui::PAGE_TRANSITION_LINK);
    params.disposition = c.disposition;
    Navigate(&params);
    EXPECT_EQ(tabs()->count(), c.expected_count);
    EXPECT_EQ(tabs()->active_index(), c.expected_active);
    ASSERT_NE(params.navigated_or_inserted_contents, nullptr);
    EXPECT_EQ(params.navigated_or_inserted_contents->GetVisibleURL(),
              GURL("https://b.test/"));
    // A new tab gets its attachments; the test's own first tab has none.
    EXPECT_EQ(welm_captions::CallCaptionsTabHelper::FromWebContents(
                  params.navigated_or_inserted_contents) != nullptr,
              c.disposition != WindowOpenDisposition::CURRENT_TAB);
    // Only an inserted tab is logged; reusing the current one is not.
    EXPECT_EQ(GetOpenedTabs().size(),
              c.disposition == WindowOpenDisposition::CURRENT_TAB ? 0u : 1u);
  }
}

// The default CURRENT_TAB finds no active tab after CloseAllTabs, so Navigate inserts one and
// makes it active.
TEST_F(BrowserNavigatorTest, CurrentTabOfAnEmptyWindowOpensOne) {
  tabs()->CloseAllTabs();
  NavigateParams params(browser_.get(), GURL("https://b.test/"),
                        ui::PAGE_TRANSITION_TYPED);
  Navigate(&params);
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_EQ(params.navigated_or_inserted_contents,
            tabs()->GetActiveWebContents());
}

// The sole window belongs to `profile_`, so the first navigation finds none and leaves just a log
// entry. The second finds `browser_` although it was never activated, because the lookup falls
// back to never-active windows.
TEST_F(BrowserNavigatorTest, ProfileNavigationUsesItsWindowOrNone) {
  Profile windowless{base::FilePath(), nullptr, nullptr};
  NavigateParams params(&windowless, GURL("https://c.test/"),
                        ui::PAGE_TRANSITION_AUTO_TOPLEVEL);
  params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  Navigate(&params);
  EXPECT_EQ(params.browser, nullptr);
  EXPECT_EQ(params.navigated_or_inserted_contents, nullptr);
  ASSERT_EQ(GetOpenedTabs().size(), 1u);
  EXPECT_EQ(GetOpenedTabs()[0].profile, &windowless);
  EXPECT_TRUE(GetOpenedTabs()[0].foreground);

  NavigateParams in_window(profile_, GURL("https://d.test/"),
                           ui::PAGE_TRANSITION_LINK);
  in_window.disposition = WindowOpenDisposition::NEW_BACKGROUND_TAB;
  Navigate(&in_window);
  EXPECT_EQ(in_window.browser, browser_.get());
  EXPECT_EQ(tabs()->count(), 2);
  // The windowless entry is still first; the background tab follows it.
  ASSERT_EQ(GetOpenedTabs().size(), 2u);
  EXPECT_FALSE(GetOpenedTabs()[1].foreground);
}

// The disposition is rejected before any window lookup or record, so the tab count, the log and
// the window list stay as SetUp left them.
TEST_F(BrowserNavigatorTest, NewWindowsAreRefused) {
  for (WindowOpenDisposition disposition :
       {WindowOpenDisposition::NEW_WINDOW, WindowOpenDisposition::NEW_POPUP,
        WindowOpenDisposition::IGNORE_ACTION}) {
    NavigateParams params(browser_.get(), GURL("https://b.test/"),
                          ui::PAGE_TRANSITION_LINK);
    params.disposition = disposition;
    Navigate(&params);
    EXPECT_EQ(params.navigated_or_inserted_contents, nullptr);
  }
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_TRUE(GetOpenedTabs().empty());
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);
}

}  // namespace
