/*
 * Tests the URL comparison and the pending-action store on their own, then links, replays and
 * start-up launches against a test window, and last the output of the shell command. The window
 * tests share a fixture whose window has the link's source at index 0 and the page it leads to at
 * index 1. A switch therefore shows as active index 1 with the tab count unchanged, and a
 * duplicate as a further tab. GetOpenedTabs records the tabs that navigations opened, which lets
 * the tests check on whose behalf a replay acts.
 */
#include "chrome/browser/ui/welm_switch_to_open_tab.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/startup/startup_browser_creator_impl.h"
#include "chrome/browser/ui/startup/startup_tab.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "chrome/browser/ui/test/browser_ui_test_environment.h"
#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/welm_switch_to_open_tab_shell_command.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

TEST(IsSameUrlIgnoringRefTest, ComparesWithoutTheFragment) {
  struct Case {
    const char* shown;
    const char* target;
    bool expected;
  };
  const Case kCases[] = {
      {"https://a.test/page#one", "https://a.test/page#two", true},
      {"https://a.test/page", "https://a.test/page#two", true},
      {"http://a.test/page", "http://a.test/page", true},
      // A different query, path, scheme or host is another page.
      {"https://a.test/page?q=1", "https://a.test/page?q=2", false},
      {"https://a.test/page", "https://a.test/other", false},
      {"http://a.test/page", "https://a.test/page", false},
      {"https://a.test/", "https://b.test/", false},
      // An empty fragment is cleared like any other.
      {"https://a.test/page#", "https://a.test/page", true},
      // Only web pages are switched to.
      {"file:///tmp/a.html", "file:///tmp/a.html", false},
      {"chrome://settings/", "chrome://settings/", false},
      {"not a url", "not a url", false},
      {"https://a.test/", "", false},
  };
  for (const Case& c : kCases) {
    // Names the URL pair in a failure message, as all rows share one expectation.
    SCOPED_TRACE(testing::Message() << c.shown << " vs " << c.target);
    EXPECT_EQ(IsSameUrlIgnoringRef(GURL(c.shown), GURL(c.target)), c.expected);
  }
}

TEST(PendingToastActionsTest, KeepsTheLatestActionOfEachWindow) {
  // This is the process-wide instance, not a fresh one, so the test ends with its entry removed to
  // leave nothing for later tests.
  PendingToastActions& actions = PendingToastActions::Get();
  // Only the addresses are used as keys.
  const Browser* window = reinterpret_cast<const Browser*>(0x1000);
  std::vector<std::string> ran;
  // Each closure appends its name to `ran`, so the vector shows which actions ran and in what
  // order.
  auto action = [&ran](std::string name) {
    return base::BindOnce([](std::vector<std::string>* ran,
                             std::string name) { ran->push_back(name); },
                          &ran, name);
  };

  const uint64_t first = actions.Register(window, action("first"));
  const uint64_t second = actions.Register(window, action("second"));
  EXPECT_GT(second, first);
  // The replaced action never runs; the stale serial removes nothing.
  actions.Remove(window, first);
  ASSERT_TRUE(actions.HasPendingActionForTesting(window));
  actions.Run(window);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_FALSE(actions.HasPendingActionForTesting(window));
  // The first Run erased the entry, so a second press of the button has nothing to run and `ran`
  // keeps its one name.
  actions.Run(window);
  EXPECT_EQ(ran.size(), 1u);

  const uint64_t third = actions.Register(window, action("third"));
  // The serial is current this time, so the entry goes and "third" is destroyed without running.
  actions.Remove(window, third);
  EXPECT_FALSE(actions.HasPendingActionForTesting(window));
  // An empty action is allowed and runs nothing.
  actions.Register(window, base::OnceClosure());
  actions.Run(window);
  EXPECT_EQ(ran.size(), 1u);
}

class SwitchToOpenTabTest : public testing::Test {
 protected:
  static constexpr char kSourceUrl[] = "https://a.test/source";
  // Differs from the target only in its fragment, so the two count as the same page while the
  // tests can still tell the open tab from a duplicate.
  static constexpr char kOpenUrl[] = "https://a.test/page#intro";
  static constexpr char kTargetUrl[] = "https://a.test/page#details";

  void SetUp() override {
    // The record outlives a single window, so it is emptied for each test, and for each table row
    // that calls SetUp again.
    ClearOpenedTabsForTesting();
    browser_ = MakeBrowser(Browser::TYPE_NORMAL, {kSourceUrl, kOpenUrl});
  }

  std::unique_ptr<Browser> MakeBrowser(Browser::Type type,
                                       const std::vector<std::string>& urls) {
    auto browser = Browser::Create(Browser::CreateParams(type, profile_, true));
    for (const std::string& url : urls) {
      // Tabs are put straight into the strip, not through Navigate, so they leave no trace in
      // GetOpenedTabs. None is added in the foreground, and the first one ends up active.
      browser->tab_strip_model()->AppendWebContents(
          std::make_unique<content::WebContents>(profile_, GURL(url)),
          /*foreground=*/false);
    }
    return browser;
  }

  // Reads `browser_` on each call, so it follows a test that puts another window there.
  TabStripModel* tabs() { return browser_->tab_strip_model(); }
  ToastController* toasts() {
    return browser_->GetFeatures().toast_controller();
  }

  // A link from the first tab, opened in a new background tab.
  NavigateParams LinkParams(const char* url = kTargetUrl) {
    NavigateParams params(browser_.get(), GURL(url), ui::PAGE_TRANSITION_LINK);
    // The source is whatever tab is first at the time of the call, so a test that closes tab 0
    // gets a different source afterwards.
    params.source_contents = tabs()->GetWebContentsAt(0);
    params.disposition = WindowOpenDisposition::NEW_BACKGROUND_TAB;
    params.initiator_origin = url::Origin::Create(GURL(kSourceUrl));
    params.is_renderer_initiated = true;
    return params;
  }

  // Members are destroyed in reverse order, so the window goes before its profile and the
  // environments it runs in. With mock time the clock moves only when a test advances it, so a
  // timed toast cannot expire midway.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  BrowserUiTestEnvironment environment_;
  Profile* const profile_ = environment_.MakeProfile();
  std::unique_ptr<Browser> browser_;
};

TEST_F(SwitchToOpenTabTest, LinkToAnOpenPageSwitchesToItWithAToast) {
  NavigateParams params = LinkParams();
  Navigate(&params);
  EXPECT_EQ(tabs()->count(), 2);
  EXPECT_EQ(tabs()->active_index(), 1);
  // A caller of Navigate gets no contents back when the request was answered by a switch, so it
  // must cope with null here.
  EXPECT_EQ(params.navigated_or_inserted_contents, nullptr);
  // Shows that no tab was opened at all, which the count alone would not tell if one had been
  // opened and closed again.
  EXPECT_TRUE(GetOpenedTabs().empty());
  EXPECT_EQ(toasts()->GetCurrentToastId(), ToastId::kWelmSwitchedToOpenTab);
  EXPECT_FALSE(toasts()->GetCurrentBodyText().empty());
  EXPECT_FALSE(toasts()->GetCurrentActionButtonText().empty());
  EXPECT_TRUE(
      PendingToastActions::Get().HasPendingActionForTesting(browser_.get()));

  // The close button drops the pending action.
  toasts()->OnCloseButtonPressed();
  EXPECT_FALSE(
      PendingToastActions::Get().HasPendingActionForTesting(browser_.get()));
}

// Each row changes one property of a link that would otherwise be switched, so a failing row
// points at a single condition.
TEST_F(SwitchToOpenTabTest, OnlyNewTabLinksAreSwitched) {
  struct Case {
    const char* name;
    std::function<void(NavigateParams&)> change;
    bool switched;
  };
  content::RenderFrameHost* opener = nullptr;
  const Case kCases[] = {
      {"background tab", [](NavigateParams&) {}, true},
      {"foreground tab",
       [](NavigateParams& p) {
         p.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
       },
       true},
      {"link with qualifiers",
       [](NavigateParams& p) {
         // FROM_API is a qualifier bit; the core type is still a link, so the switch must go
         // ahead.
         p.transition = ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK |
                                                  ui::PAGE_TRANSITION_FROM_API);
       },
       true},
      {"current tab",
       [](NavigateParams& p) {
         p.disposition = WindowOpenDisposition::CURRENT_TAB;
       },
       false},
      {"new window",
       [](NavigateParams& p) {
         p.disposition = WindowOpenDisposition::NEW_WINDOW;
       },
       false},
      {"opener",
       [&opener](NavigateParams& p) {
         p.opener = opener = p.source_contents->GetPrimaryMainFrame();
       },
       false},
      {"post data",
       [](NavigateParams& p) {
         p.post_data = network::ResourceRequestBody::CreateFromBytes("a=1");
       },
       false},
      {"typed",
       [](NavigateParams& p) { p.transition = ui::PAGE_TRANSITION_TYPED; },
       false},
      {"bookmark",
       [](NavigateParams& p) {
         p.transition = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
       },
       false},
      {"form submission",
       [](NavigateParams& p) {
         p.transition = ui::PAGE_TRANSITION_FORM_SUBMIT;
       },
       false},
      {"other query",
       [](NavigateParams& p) { p.url = GURL("https://a.test/page?x=1"); },
       false},
      {"only the source shows it",
       [](NavigateParams& p) { p.url = GURL("https://a.test/source#top"); },
       false},
      {"no source tab", [](NavigateParams& p) { p.source_contents = nullptr; },
       false},
      {"no window",
       [](NavigateParams& p) {
         // The profile is cleared along with the window, so the parameters name no place to open
         // the tab in.
         p.browser = nullptr;
         p.initiating_profile = nullptr;
       },
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A switched row leaves tab 1 active and a toast showing, so each row starts from a new
    // window.
    SetUp();
    NavigateParams params = LinkParams();
    c.change(params);
    // Asks the function directly instead of Navigate, so the rows that are not switched open no
    // tab and the active index stays 0.
    EXPECT_EQ(MaybeSwitchToOpenTab(params), c.switched);
    EXPECT_EQ(tabs()->active_index(), c.switched ? 1 : 0);
    EXPECT_EQ(toasts()->IsShowingToast(), c.switched);
  }
}

TEST_F(SwitchToOpenTabTest, TabsOfOtherWindowsAndOtherSchemesAreNotMatched) {
  std::unique_ptr<Browser> other =
      MakeBrowser(Browser::TYPE_NORMAL, {"https://b.test/elsewhere"});
  NavigateParams params = LinkParams("https://b.test/elsewhere");
  Navigate(&params);
  // The page is open in the other window only, so the link opens a third tab here, and the other
  // window keeps its single tab.
  EXPECT_EQ(tabs()->count(), 3);
  EXPECT_EQ(other->tab_strip_model()->count(), 1);

  browser_ =
      MakeBrowser(Browser::TYPE_NORMAL, {kSourceUrl, "file:///tmp/a.html"});
  // The URL equals that of tab 1 exactly, yet the scheme is not HTTP or HTTPS, so a third tab
  // opens.
  NavigateParams file = LinkParams("file:///tmp/a.html");
  Navigate(&file);
  EXPECT_EQ(tabs()->count(), 3);

  // A source tab of another window does not count.
  NavigateParams foreign = LinkParams();
  foreign.source_contents = other->tab_strip_model()->GetWebContentsAt(0);
  EXPECT_FALSE(MaybeSwitchToOpenTab(foreign));
}

TEST_F(SwitchToOpenTabTest, ToastButtonOpensTheDuplicateAsFirstRequested) {
  NavigateParams params = LinkParams();
  Navigate(&params);
  toasts()->OnActionButtonPressed();

  // Two tabs plus the duplicate. An assertion, since the next check reads index 2 and needs it to
  // exist.
  ASSERT_EQ(tabs()->count(), 3);
  EXPECT_EQ(tabs()->GetWebContentsAt(2)->GetVisibleURL(), GURL(kTargetUrl));
  // Background, as the link asked: the switched-to tab stays active.
  EXPECT_EQ(tabs()->active_index(), 1);
  ASSERT_EQ(GetOpenedTabs().size(), 1u);
  // The link had an origin, so the replay must act for the same one and still count as started by
  // a page.
  EXPECT_EQ(GetOpenedTabs()[0].initiator_origin,
            url::Origin::Create(GURL(kSourceUrl)));
  EXPECT_TRUE(GetOpenedTabs()[0].is_renderer_initiated);
  EXPECT_FALSE(toasts()->IsShowingToast());
  EXPECT_FALSE(
      PendingToastActions::Get().HasPendingActionForTesting(browser_.get()));

  // Switching works again afterwards.
  NavigateParams again = LinkParams();
  // Proves that the bypass flag was put back after the replay; were it still set, this would
  // return false.
  EXPECT_TRUE(MaybeSwitchToOpenTab(again));
}

TEST_F(SwitchToOpenTabTest, BrowserInitiatedNavigationIsReplayedAsOpaque) {
  NavigateParams params = LinkParams();
  // Without an origin the saved navigation gets an opaque one. The frame token, process id 7 and
  // site instance are set below only to show that the replay does not carry them over.
  params.initiator_origin.reset();
  params.is_renderer_initiated = false;
  params.initiator_frame_token = blink::LocalFrameToken();
  params.initiator_process_id = 7;
  params.source_site_instance = content::SiteInstance::Create(profile_);
  Navigate(&params);
  toasts()->OnActionButtonPressed();

  ASSERT_EQ(GetOpenedTabs().size(), 1u);
  const OpenedTab& opened = GetOpenedTabs()[0];
  // Presence is checked first, because an unset origin means something else than an opaque one.
  ASSERT_TRUE(opened.initiator_origin.has_value());
  EXPECT_TRUE(opened.initiator_origin->opaque());
  EXPECT_TRUE(opened.is_renderer_initiated);
  EXPECT_FALSE(opened.initiator_frame_token.has_value());
  // The default of the saved navigation, not the 7 set above.
  EXPECT_EQ(opened.initiator_process_id, -1);
  EXPECT_EQ(opened.source_site_instance, nullptr);
}

TEST_F(SwitchToOpenTabTest, ReplayOutlivesItsSourceTabButNotItsWindow) {
  NavigateParams params = LinkParams();
  Navigate(&params);
  tabs()->CloseWebContentsAt(0, TabStripModel::CLOSE_USER_GESTURE);
  toasts()->OnActionButtonPressed();
  // Closing the source left one tab, and the replay added one. The saved weak pointer is null by
  // now, so the duplicate opens without a source.
  EXPECT_EQ(tabs()->count(), 2);

  // Tab 0 is now the page with "#intro" and serves as the source; the duplicate with "#details" at
  // index 1 is the match. So this switches again and leaves a new pending action.
  NavigateParams second = LinkParams();
  Navigate(&second);
  // Kept as a map key for the check after the window is gone; it must not be dereferenced.
  const Browser* closed = browser_.get();
  browser_.reset();
  // The window's end closed its toast, which dropped the action.
  EXPECT_FALSE(PendingToastActions::Get().HasPendingActionForTesting(closed));
  // Still the one tab from the first replay: the second action was dropped, not run.
  EXPECT_EQ(GetOpenedTabs().size(), 1u);
}

TEST_F(SwitchToOpenTabTest, NavigationsNestedInTheReplayAreNotSwitched) {
  // Whenever the replay inserts its tab, the page opens another link to the
  // open page: that one must not be switched either.
  class NestedLinkOpener : public TabStripModelObserver {
   public:
    explicit NestedLinkOpener(std::function<NavigateParams()> link)
        : link_(std::move(link)) {}
    void OnTabStripModelChanged(TabStripModel*,
                                const TabStripModelChange& change,
                                const TabStripSelectionChange&) override {
      // The nested navigation inserts a tab as well and calls back here, so without `done_` this
      // would recurse without end.
      if (change.type() == TabStripModelChange::kInserted && !done_) {
        done_ = true;
        NavigateParams nested = link_();
        // Runs inside the replay's own Navigate call, while the bypass flag is set.
        Navigate(&nested);
      }
    }

   private:
    std::function<NavigateParams()> link_;
    bool done_ = false;
  };

  NavigateParams params = LinkParams();
  Navigate(&params);
  NestedLinkOpener opener([this] { return LinkParams(); });
  // Added after the switch, so the first insertion it sees is the replay's tab.
  tabs()->AddObserver(&opener);
  toasts()->OnActionButtonPressed();
  // The observer lives on the stack and the window outlives it, so it has to be taken off the
  // strip before the test returns.
  tabs()->RemoveObserver(&opener);
  // Two tabs, the replay's and the nested link's. Had the nested link been switched, there would
  // be three.
  EXPECT_EQ(tabs()->count(), 4);

  // Outside the replay, switching is back.
  NavigateParams after = LinkParams();
  EXPECT_TRUE(MaybeSwitchToOpenTab(after));
}

TEST_F(SwitchToOpenTabTest, EarlierToastClosingKeepsTheNewerAction) {
  // Gives a second page to switch to, at index 2, so the two switches have different targets and
  // different actions.
  tabs()->AppendWebContents(std::make_unique<content::WebContents>(
                                profile_, GURL("https://a.test/other")),
                            false);
  NavigateParams first = LinkParams();
  Navigate(&first);
  // The second toast pre-empts the first, whose close must not drop the
  // second's action.
  NavigateParams second = LinkParams("https://a.test/other#x");
  Navigate(&second);
  EXPECT_EQ(tabs()->active_index(), 2);
  ASSERT_TRUE(
      PendingToastActions::Get().HasPendingActionForTesting(browser_.get()));
  toasts()->OnActionButtonPressed();
  ASSERT_EQ(tabs()->count(), 4);
  // The new tab's URL tells the two actions apart: the first one would have opened the page with
  // "#details".
  EXPECT_EQ(tabs()->GetWebContentsAt(3)->GetVisibleURL(),
            GURL("https://a.test/other#x"));
}

TEST_F(SwitchToOpenTabTest, WindowWithoutToastsStillSwitches) {
  browser_ = MakeBrowser(Browser::TYPE_POPUP, {kSourceUrl, kOpenUrl});
  // The case rests on a popup window having no toast controller, so that is checked before the
  // switch.
  ASSERT_EQ(toasts(), nullptr);
  NavigateParams params = LinkParams();
  Navigate(&params);
  EXPECT_EQ(tabs()->count(), 2);
  EXPECT_EQ(tabs()->active_index(), 1);
  // The action is registered before the controller is looked up, so this shows that it was removed
  // again.
  EXPECT_FALSE(
      PendingToastActions::Get().HasPendingActionForTesting(browser_.get()));
}

TEST_F(SwitchToOpenTabTest, SecondLaunchSwitchesToOpenStartupTabs) {
  StartupBrowserCreatorImpl launch(profile_,
                                   chrome::startup::IsProcessStartup::kNo);
  const StartupTabs startup_tabs = {
      StartupTab(GURL("https://a.test/page#more"),
                 /*use_opaque_initiator_origin=*/true),
      StartupTab(GURL("https://c.test/"))};
  // A running window is passed in and used, so the launch returns that window and has none of its
  // own to hand over below.
  EXPECT_EQ(launch.OpenTabsInBrowser(browser_.get(), startup_tabs),
            browser_.get());
  EXPECT_EQ(launch.TakeCreatedBrowser(), nullptr);

  // The first start-up tab was already open; only the second one opened, as
  // the first tab opened (foreground).
  ASSERT_EQ(tabs()->count(), 3);
  EXPECT_EQ(tabs()->GetWebContentsAt(2)->GetVisibleURL(),
            GURL("https://c.test/"));
  EXPECT_EQ(tabs()->active_index(), 2);
  EXPECT_EQ(toasts()->GetCurrentToastId(), ToastId::kWelmSwitchedToOpenTab);

  // The toast from the first URL is still up after the second one opened. Its action opens the
  // page in the foreground, as start-up replays do, so index 3 becomes active.
  toasts()->OnActionButtonPressed();
  ASSERT_EQ(tabs()->count(), 4);
  EXPECT_EQ(tabs()->active_index(), 3);
  EXPECT_EQ(tabs()->GetActiveWebContents()->GetVisibleURL(),
            GURL("https://a.test/page#more"));
  // First the tab for c.test, then the replay, which is therefore entry 1. Its opaque origin comes
  // from the flag on the first start-up tab.
  ASSERT_EQ(GetOpenedTabs().size(), 2u);
  ASSERT_TRUE(GetOpenedTabs()[1].initiator_origin.has_value());
  EXPECT_TRUE(GetOpenedTabs()[1].initiator_origin->opaque());
}

TEST_F(SwitchToOpenTabTest, ProcessStartupAndNewWindowsOpenEveryTab) {
  const StartupTabs startup_tabs = {StartupTab(GURL(kOpenUrl)),
                                    StartupTab(GURL(kSourceUrl))};
  StartupBrowserCreatorImpl first_launch(
      profile_, chrome::startup::IsProcessStartup::kYes);
  first_launch.OpenTabsInBrowser(browser_.get(), startup_tabs);
  // Both URLs are already open, yet a process start-up does not switch, so two tabs are added to
  // the two there.
  EXPECT_EQ(tabs()->count(), 4);

  StartupBrowserCreatorImpl new_window(profile_,
                                       chrome::startup::IsProcessStartup::kNo);
  // With no window given, the launch creates one and keeps it until TakeCreatedBrowser passes it
  // on; `owned` then keeps `created` valid for the checks.
  Browser* created = new_window.OpenTabsInBrowser(nullptr, startup_tabs);
  std::unique_ptr<Browser> owned = new_window.TakeCreatedBrowser();
  ASSERT_EQ(owned.get(), created);
  EXPECT_TRUE(created->is_type_normal());
  EXPECT_EQ(created->tab_strip_model()->count(), 2);
  EXPECT_EQ(created->tab_strip_model()->active_index(), 0);
  EXPECT_FALSE(created->GetFeatures().toast_controller()->IsShowingToast());
}

TEST_F(SwitchToOpenTabTest, StartupSwitchOnlyInNormalWindows) {
  // The app window shows the very page asked for, so only its type can make the answer false.
  std::unique_ptr<Browser> app =
      MakeBrowser(Browser::TYPE_APP, {"https://a.test/page"});
  EXPECT_FALSE(
      MaybeSwitchToOpenTabAtStartup(app.get(), StartupTab(GURL(kOpenUrl))));
  // Every tab may match at start-up, the active one included.
  tabs()->ActivateTabAt(1);
  // The match is the tab already in front, so the active tab does not change, but true still tells
  // the caller not to open another.
  EXPECT_TRUE(MaybeSwitchToOpenTabAtStartup(browser_.get(),
                                            StartupTab(GURL(kOpenUrl))));
  EXPECT_FALSE(MaybeSwitchToOpenTabAtStartup(
      browser_.get(), StartupTab(GURL("https://a.test/nowhere"))));
}

TEST_F(SwitchToOpenTabTest, ShellRoadShowsTheSwitchAndTheToastButton) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  command_line.AppendSwitch("open-anyway");
  command_line.AppendArg("https://a.test/one");
  command_line.AppendArg("https://b.test/two#part");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunSwitchToOpenTabCommand(command_line, profile_, out, err), 0);
  EXPECT_EQ(err.str(), "");
  // The second launch switches to tab 0 and then to tab 1, so the toast belongs to the second URL,
  // and the button duplicates that one as tab 2 in the foreground.
  EXPECT_EQ(out.str(),
            "first launch, new window:\n"
            "  [0] https://a.test/one  (active)\n"
            "  [1] https://b.test/two#part\n"
            "second launch, same URLs, running window:\n"
            "  [0] https://a.test/one\n"
            "  [1] https://b.test/two#part  (active)\n"
            "  toast: \"Switched to the tab that already shows this page\" "
            "[Open new tab]\n"
            "toast button pressed:\n"
            "  [0] https://a.test/one\n"
            "  [1] https://b.test/two#part\n"
            "  [2] https://b.test/two#part  (active)\n");

  base::CommandLine bad(base::CommandLine::NO_PROGRAM);
  bad.AppendArg("not a url");
  // The argument fails to parse as a URL, so the command returns before it opens a window.
  EXPECT_EQ(RunSwitchToOpenTabCommand(bad, profile_, out, err), 1);
}

}  // namespace
