/*
 * Tests the BrowserList with real Browser objects: registration and its notifications, the
 * finder's choice between windows, the features of some window types, and how a window tracks its
 * full-screen tab. Windows register themselves when made, but activation has to be set explicitly.
 * The list is process-wide, so the size checks count on earlier windows being gone; the
 * unique_ptrs local to each test see to that.
 */
#include "chrome/browser/ui/browser_list.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/scoped_observation.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// Keeps the callbacks in arrival order so that a test can compare the whole sequence at once. The
// stored pointers may outlive their windows and are only compared, never dereferenced. Loss of
// activation is not recorded.
class RecordingListObserver : public BrowserListObserver {
 public:
  void OnBrowserAdded(Browser* browser) override { Log("added", browser); }
  void OnBrowserRemoved(Browser* browser) override { Log("removed", browser); }
  void OnBrowserSetLastActive(Browser* browser) override {
    Log("active", browser);
  }

  std::vector<std::pair<std::string, Browser*>> events;

 private:
  void Log(const char* what, Browser* browser) {
    events.emplace_back(what, browser);
  }
};

class BrowserListTest : public testing::Test {
 protected:
  std::unique_ptr<Browser> Make(Browser::Type type, Profile* profile) {
    return Browser::Create(
        Browser::CreateParams(type, profile, /*user_gesture=*/true));
  }

  // The profiles belong to the fixture, so they outlive the windows, which are locals of the test
  // bodies and hold raw pointers to them.
  Profile profile_{base::FilePath(), nullptr, nullptr};
  Profile other_profile_{base::FilePath(), nullptr, nullptr};
};

TEST_F(BrowserListTest, TracksBrowsersAndTheLastActive) {
  RecordingListObserver observer;
  // Declared after `observer` and so destroyed before it, which ends the observation while the
  // observer still exists.
  base::ScopedObservation<BrowserList, BrowserListObserver> observation(
      &observer);
  observation.Observe(BrowserList::GetInstance());
  BrowserList* list = BrowserList::GetInstance();

  auto first = Make(Browser::TYPE_NORMAL, &profile_);
  auto second = Make(Browser::TYPE_NORMAL, &profile_);
  EXPECT_EQ(list->size(), 2u);
  // Creating a window does not activate it.
  EXPECT_EQ(list->GetLastActive(), nullptr);

  BrowserList::SetLastActive(first.get());
  BrowserList::SetLastActive(second.get());
  EXPECT_EQ(list->GetLastActive(), second.get());

  // The window active before the closed one becomes the last active again.
  Browser* second_raw = second.get();
  second.reset();
  EXPECT_EQ(list->GetLastActive(), first.get());
  EXPECT_EQ(list->size(), 1u);

  // `first` is still open here, so its own removal is not among the events.
  const std::vector<std::pair<std::string, Browser*>> expected = {
      {"added", first.get()}, {"added", second_raw},   {"active", first.get()},
      {"active", second_raw}, {"removed", second_raw},
  };
  EXPECT_EQ(observer.events, expected);
}

// Only the popup is active at first, and it fails the normal-window test, so the backward scan
// over creation order skips `other` for its profile and stops at `newer`. Once `older` is
// activated, it is found before the never-active windows are tried.
TEST_F(BrowserListTest, FindsBrowsersByTabAndProfile) {
  auto popup = Make(Browser::TYPE_POPUP, &profile_);
  auto older = Make(Browser::TYPE_NORMAL, &profile_);
  auto newer = Make(Browser::TYPE_NORMAL, &profile_);
  auto other = Make(Browser::TYPE_NORMAL, &other_profile_);
  BrowserList::SetLastActive(popup.get());

  // Never-active normal windows: the newest.
  EXPECT_EQ(chrome::FindTabbedBrowser(&profile_, false), newer.get());
  BrowserList::SetLastActive(older.get());
  EXPECT_EQ(chrome::FindTabbedBrowser(&profile_, false), older.get());
  EXPECT_EQ(chrome::FindLastActiveWithProfile(&profile_), older.get());
  // This lookup has no fallback: `other` exists but was never activated.
  EXPECT_EQ(chrome::FindLastActiveWithProfile(&other_profile_), nullptr);

  popup->tab_strip_model()->AppendWebContents(
      std::make_unique<content::WebContents>(&profile_,
                                             GURL("https://a.test/")),
      true);
  content::WebContents* tab = popup->tab_strip_model()->GetWebContentsAt(0);
  EXPECT_EQ(chrome::FindBrowserWithTab(tab), popup.get());
  EXPECT_EQ(chrome::FindBrowserWithTab(nullptr), nullptr);
}

TEST_F(BrowserListTest, WindowTypesAndFeatures) {
  auto normal = Make(Browser::TYPE_NORMAL, &profile_);
  auto popup = Make(Browser::TYPE_POPUP, &profile_);
  auto app = Make(Browser::TYPE_APP, &profile_);
  EXPECT_TRUE(normal->is_type_normal());
  EXPECT_TRUE(normal->SupportsWindowFeature(Browser::FEATURE_TABSTRIP));
  EXPECT_FALSE(popup->SupportsWindowFeature(Browser::FEATURE_TABSTRIP));
  EXPECT_TRUE(popup->SupportsWindowFeature(Browser::FEATURE_LOCATIONBAR));
  EXPECT_FALSE(app->SupportsWindowFeature(Browser::FEATURE_TABSTRIP));
  EXPECT_TRUE(app->SupportsWindowFeature(Browser::FEATURE_TITLEBAR));
  // Only normal windows show toasts.
  EXPECT_NE(normal->GetFeatures().toast_controller(), nullptr);
  EXPECT_EQ(popup->GetFeatures().toast_controller(), nullptr);
}

TEST_F(BrowserListTest, TabsAskTheirWindowAboutTabFullscreen) {
  auto browser = Make(Browser::TYPE_NORMAL, &profile_);
  TabStripModel* tabs = browser->tab_strip_model();
  // Both tabs are appended as active, so b.test at index 1 ends up the active one and a.test stays
  // at index 0.
  for (const char* url : {"https://a.test/", "https://b.test/"}) {
    tabs->AppendWebContents(
        std::make_unique<content::WebContents>(&profile_, GURL(url)), true);
  }
  content::WebContents* active = tabs->GetActiveWebContents();
  ASSERT_EQ(active->GetDelegate(), browser.get());
  browser->EnterFullscreenModeForTab(active->GetPrimaryMainFrame());
  EXPECT_TRUE(browser->IsFullscreenForTabOrPending(active));
  EXPECT_FALSE(browser->IsFullscreenForTabOrPending(tabs->GetWebContentsAt(0)));

  // Switching tabs ends tab full-screen without a call to ExitFullscreenModeForTab.
  tabs->ActivateTabAt(0);
  EXPECT_FALSE(browser->IsFullscreenForTabOrPending(active));

  content::WebContents* first = tabs->GetActiveWebContents();
  browser->EnterFullscreenModeForTab(first->GetPrimaryMainFrame());
  browser->ExitFullscreenModeForTab(first);
  EXPECT_FALSE(browser->IsFullscreenForTabOrPending(first));

  browser->EnterFullscreenModeForTab(first->GetPrimaryMainFrame());
  // The tab leaves while in full-screen mode; `detached` owns it, so it can still be queried
  // afterwards.
  std::unique_ptr<content::WebContents> detached =
      tabs->DetachWebContentsAtForInsertion(0);
  EXPECT_FALSE(browser->IsFullscreenForTabOrPending(detached.get()));
  // A tab that left the window no longer asks it.
  EXPECT_EQ(detached->GetDelegate(), nullptr);
}

}  // namespace
