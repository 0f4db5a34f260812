/*
 * Drives the tab well and the account button through a ToolbarView in a widget. MakeWindow builds
 * a window around a profile and lays it out; a test then changes the strip, the browser view or
 * the account, calls Layout or drains env_, and reads the well's width or the button's visibility.
 * Layout is needed before a changed width is read, since size changes take effect in a layout
 * pass. Account replies come from factory_, so they have to be registered before the step that
 * requests them.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/json/json_writer.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/profiles/avatar_toolbar_button.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "chrome/browser/ui/views/tabs/tab_strip_region_view.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_test_util.h"
#include "chrome/common/chrome_switches.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "gtest/gtest.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "ui/gfx/codec/png_codec.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/test/button_test_api.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace {

constexpr int kRegionPerTab = TabStrip::kStandardTabWidth;
constexpr int kNewTab = TabStripRegionView::kNewTabButtonWidth;

// A profile of the kind the platform marks as incognito or guest.
class SpecialProfile : public Profile {
 public:
  // `guest` picks between the two kinds: false makes the profile incognito, true a guest, and it
  // is never both.
  SpecialProfile(const base::FilePath& path, bool guest)
      : Profile(path, MakePrefs(), nullptr), guest_(guest) {}
  bool IsOffTheRecord() const override { return !guest_; }
  bool IsGuestSession() const override { return guest_; }

 private:
  // Static, because it runs before the base class and guest_ are constructed. The registry stays
  // empty, which suffices as InitWelmAccountButton returns for these profiles before it reads the
  // account pref.
  static std::unique_ptr<PrefService> MakePrefs() {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    return std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(),
        base::MakeRefCounted<TestingPrefStore>());
  }
  const bool guest_;
};

class ToolbarViewWelmTest : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  // A browser window with a tab strip of `tabs` tabs and a toolbar of
  // `width`.
  struct Window {
    // Owns the view tree that the raw pointers below point into, so they end with it, or earlier
    // when a test removes a view.
    std::unique_ptr<views::Widget> widget;
    BrowserView* browser_view = nullptr;
    TabStripRegionView* region = nullptr;
    TabStrip* strip = nullptr;
    ToolbarView* toolbar = nullptr;
  };

  ToolbarViewWelmTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
  }
  ~ToolbarViewWelmTest() override {
    // The command line is shared by the whole process, so a switch left behind would reach later
    // tests.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(
        switches::kShowAvatarButton);
  }

  Window MakeWindow(Profile* profile,
                    Browser::Type type = Browser::TYPE_NORMAL,
                    int tabs = 3,
                    int width = 1600,
                    bool vertical_tabs = false) {
    Window window;
    window.widget = std::make_unique<views::Widget>();
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_WINDOW);
    params.bounds = gfx::Rect(0, 0, width, 600);
    window.widget->Init(std::move(params));
    window.browser_view =
        window.widget->SetContentsView(std::make_unique<BrowserView>(
            Browser::Create(Browser::CreateParams(type, profile, true))));
    window.browser_view->SetVerticalTabsForTesting(vertical_tabs);
    auto strip = std::make_unique<TabStrip>();
    window.strip = strip.get();
    for (int i = 0; i < tabs; ++i) {
      window.strip->AddTab();
    }
    window.region = window.browser_view->AddChildView(
        std::make_unique<TabStripRegionView>(std::move(strip)));
    // Must come before the toolbar's Init, which adds the well to a live widget: the well then
    // looks the region up through the browser view and attaches to it just once.
    window.browser_view->set_tab_strip_region_view(window.region);
    window.toolbar =
        window.browser_view->AddChildView(std::make_unique<ToolbarView>(
            window.browser_view->browser(), window.browser_view));
    window.browser_view->set_toolbar(window.toolbar);
    window.toolbar->Init();
    Layout(window);
    return window;
  }

  // Lays the window out until it settles, as the widget's scheduled layouts
  // would.
  void Layout(Window& window) {
    // One pass is not enough: the well can change its preferred size from within its own Layout,
    // as when it freezes, and the toolbar then has to be laid out again.
    for (int i = 0; i < 4; ++i) {
      window.widget->LayoutRootViewIfNecessary();
      window.toolbar->DeprecatedLayoutImmediately();
    }
  }

  // Signs `profile` in through the account service's pages.
  void CompleteSignIn(Profile* profile) {
    OmbrevanAuth* auth =
        OmbrevanSignInServiceFactory::GetForProfile(profile)->auth();
    // StartSignIn opens the sign-in page in a tab, so its URL is the last one opened. The nonce in
    // it has to come back in the ID token and `state` in the redirect, which ties both to this
    // attempt.
    const std::string state = StartSignIn(profile);
    const GURL authorize = GetOpenedTabs().back().url;
    base::Value::Dict claims = ombrevan_test::TestSigningKey::Claims(
        GURL("https://auth.ombrevan.com/"),
        GetQueryValue(authorize, "nonce").value_or(""), "user-1",
        base::Time::Now());
    claims.Set("aud", auth->config().client_id);
    base::Value::Dict reply;
    reply.Set("access_token", "access-1");
    reply.Set("refresh_token", "refresh-1");
    reply.Set("expires_in", 3600);
    reply.Set("id_token", ombrevan_test::TestSigningKey::Get().Sign(
                              ombrevan_test::TestSigningKey::Header(), claims));
    std::string json;
    base::JSONWriter::Write(reply, &json);
    // Token reply, signing keys and user details are in place before HandleRedirect, which sets
    // off the requests.
    factory_.AddResponse("https://auth.ombrevan.com/t", json);
    factory_.AddResponse("https://auth.ombrevan.com/j",
                         ombrevan_test::TestSigningKey::Get().KeySetJson());
    factory_.AddResponse(
        "https://auth.ombrevan.com/u",
        R"({"sub":"user-1","email":"ada@example.test","name":"Ada"})");
    EXPECT_TRUE(auth->HandleRedirect(
        GURL(std::string(kOmbrevanRedirectUri) + "?code=c&state=" + state)));
    env_.RunUntilIdle();
    EXPECT_EQ(auth->state(), OmbrevanAccountState::kSignedIn);
  }

  // For windows that have a well; elsewhere welm_tab_well() is null.
  static int WellWidth(const Window& window) {
    return window.toolbar->welm_tab_well()->width();
  }

  static bool ButtonShown(const Window& window) {
    return window.toolbar->avatar_button()->GetVisible();
  }

  ProfileAttributesStorage storage_;
};

TEST_F(ToolbarViewWelmTest, WellOnlyInNormalTabbedWindows) {
  Profile* profile = MakeProfile();
  Window normal = MakeWindow(profile);
  ASSERT_NE(normal.toolbar->welm_tab_well(), nullptr);
  EXPECT_EQ(normal.toolbar->welm_tab_well()->GetClassName(), "WelmTabWell");
  // Popups and app windows get the LOCATION display mode, for which InitWelmTabWell returns before
  // it makes the well.
  for (Browser::Type type : {Browser::TYPE_POPUP, Browser::TYPE_APP}) {
    Window other = MakeWindow(profile, type);
    EXPECT_EQ(other.toolbar->display_mode(),
              ToolbarView::DisplayMode::LOCATION);
    EXPECT_EQ(other.toolbar->welm_tab_well(), nullptr);
  }
}

TEST_F(ToolbarViewWelmTest, WellFollowsTheTabStripRegion) {
  Window window = MakeWindow(MakeProfile());
  views::View* well = window.toolbar->welm_tab_well();
  EXPECT_EQ(well->GetPreferredSize(),
            gfx::Size(3 * kRegionPerTab + kNewTab, 0));
  // With three tabs open, the minimum still counts a single tab at its narrowest.
  EXPECT_EQ(well->GetMinimumSize(),
            gfx::Size(TabStrip::kMinimumTabWidth + kNewTab, 0));
  EXPECT_EQ(WellWidth(window), 3 * kRegionPerTab + kNewTab);

  window.strip->AddTab();
  Layout(window);
  EXPECT_EQ(WellWidth(window), 4 * kRegionPerTab + kNewTab);
  // Closed without the mouse, so no closing layout holds the width and the well drops from four
  // tabs to two.
  window.strip->CloseTab(/*by_mouse=*/false);
  window.strip->CloseTab(/*by_mouse=*/false);
  Layout(window);
  EXPECT_EQ(WellWidth(window), 2 * kRegionPerTab + kNewTab);
}

TEST_F(ToolbarViewWelmTest, TabDragKeepsTheWellUntilTheStripSettles) {
  Window window = MakeWindow(MakeProfile());
  const int full = 3 * kRegionPerTab + kNewTab;
  TabDragContext* drag = window.strip->GetDragContext();
  drag->StartDrag();
  // The dragged tab leaves the strip.
  window.strip->CloseTab(/*by_mouse=*/false);
  // The region now asks for two tabs. Once the well is laid out that narrow, last_width_ still
  // holds the width of three, so the well freezes there and a later pass widens it again.
  Layout(window);
  EXPECT_EQ(WellWidth(window), full);
  EXPECT_EQ(window.toolbar->welm_tab_well()->GetPreferredSize().width(), full);

  // Let go: the end animation still runs, the width stays.
  drag->EndDrag();
  // The pair leaves two tabs but makes the strip change size, so the well looks again. The session
  // is over, yet the controller still exists, which keeps the frozen width.
  window.strip->AddTab();
  window.strip->CloseTab(/*by_mouse=*/false);
  Layout(window);
  EXPECT_EQ(WellWidth(window), full);

  // With the controller gone the strip counts as ordinary, so the next check drops the frozen
  // width and the well follows the two tabs.
  drag->DestroyDragController();
  window.strip->AddTab();
  window.strip->CloseTab(/*by_mouse=*/false);
  Layout(window);
  EXPECT_EQ(WellWidth(window), 2 * kRegionPerTab + kNewTab);
}

TEST_F(ToolbarViewWelmTest, ClosingTabsByMouseDoesNotShrinkTheWell) {
  Window window = MakeWindow(MakeProfile(), Browser::TYPE_NORMAL, 5);
  // No drag is involved, so frozen_width_ stays empty: the width of five tabs comes from the
  // region, which keeps asking for it until the pointer leaves.
  window.strip->CloseTab(/*by_mouse=*/true);
  window.strip->CloseTab(/*by_mouse=*/true);
  Layout(window);
  EXPECT_EQ(WellWidth(window), 5 * kRegionPerTab + kNewTab);
  window.strip->OnMouseExitedTabStrip();
  Layout(window);
  EXPECT_EQ(WellWidth(window), 3 * kRegionPerTab + kNewTab);
}

// The width a drag holds is the one measured in the strip's ordinary state:
// the strip grows from 3 to 5 tabs while its container is `animation`, then a
// dragged tab leaves it.
TEST_F(ToolbarViewWelmTest, OnlyTheOrdinaryStateIsRemembered) {
  using Kind = TabContainer::LayoutAnimationKind;
  const struct {
    std::optional<Kind> animation;
    int held_tabs;
  } cases[] = {
      {std::nullopt, 5},
      {Kind::kOther, 5},
      {Kind::kTabCloseWithFixedWidths, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held_tabs);
    Window window = MakeWindow(MakeProfile());
    if (c.animation) {
      window.strip->tab_container()->StartLayoutAnimation(*c.animation);
    }
    window.strip->AddTab();
    window.strip->AddTab();
    Layout(window);
    // In all three cases the well grows to five tabs, as it follows the region. Only last_width_
    // differs: five tabs' width with no animation or one of another kind, still three from
    // MakeWindow under the closing animation.
    EXPECT_EQ(WellWidth(window), 5 * kRegionPerTab + kNewTab);
    window.strip->GetDragContext()->StartDrag();
    window.strip->CloseTab(/*by_mouse=*/false);
    window.strip->CloseTab(/*by_mouse=*/false);
    Layout(window);
    // The region is back at three tabs. A remembered five exceeds the laid-out three and is held;
    // a remembered three does not, so nothing freezes and the region's own width shows.
    EXPECT_EQ(WellWidth(window),
              std::max(c.held_tabs, 3) * kRegionPerTab + kNewTab);
  }
}

TEST_F(ToolbarViewWelmTest, NoHorizontalTabStripMeansNoWidth) {
  Window window = MakeWindow(MakeProfile(), Browser::TYPE_NORMAL, 3, 1600,
                             /*vertical_tabs=*/true);
  views::View* well = window.toolbar->welm_tab_well();
  EXPECT_EQ(well->GetPreferredSize(), gfx::Size());
  EXPECT_EQ(well->GetMinimumSize(), gfx::Size());
  EXPECT_EQ(WellWidth(window), 0);

  // A frozen width goes when vertical tabs come on.
  Window other = MakeWindow(MakeProfile());
  other.strip->GetDragContext()->StartDrag();
  other.strip->CloseTab(/*by_mouse=*/false);
  Layout(other);
  EXPECT_EQ(WellWidth(other), 3 * kRegionPerTab + kNewTab);
  other.browser_view->SetVerticalTabsForTesting(true);
  // UpdateWidth, which clears the frozen width, runs from the well's Layout, so that layout is
  // asked for explicitly.
  other.toolbar->welm_tab_well()->InvalidateLayout();
  Layout(other);
  EXPECT_EQ(WellWidth(other), 0);
  EXPECT_EQ(other.toolbar->welm_tab_well()->GetPreferredSize(), gfx::Size());
}

TEST_F(ToolbarViewWelmTest, TabStripIsToldTheWidthTheToolbarLeaves) {
  Window window = MakeWindow(MakeProfile(), Browser::TYPE_NORMAL, 3, 1000);
  ASSERT_TRUE(window.strip->has_available_width_callback());
  // 1000 less three buttons, the location bar's minimum and the spacing.
  const int available =
      1000 - 3 * (ToolbarView::kButtonWidth + ToolbarView::kSpacing) - 160 -
      ToolbarView::kSpacing;
  EXPECT_EQ(window.toolbar->available_width_for_tab_area(), available);
  // The tab terms cancel, leaving `available` less the new-tab button: the strip is told only what
  // its tabs may use.
  EXPECT_EQ(window.strip->GetAvailableWidthForTabStrip(),
            3 * kRegionPerTab + available - (3 * kRegionPerTab + kNewTab));

  // A toolbar too narrow for the tab area: the strip's own width.
  Window narrow = MakeWindow(MakeProfile(), Browser::TYPE_NORMAL, 3, 200);
  // The buttons and the location bar leave nothing of the 200, so the figure is not positive and
  // AvailableWidthForTabs goes past its toolbar branch.
  EXPECT_LE(narrow.toolbar->available_width_for_tab_area(), 0);
  EXPECT_EQ(narrow.strip->GetAvailableWidthForTabStrip(),
            narrow.strip->width());
}

TEST_F(ToolbarViewWelmTest, WellLetsGoOfTheTabStrip) {
  // The toolbar leaves the window and goes later; the strip stays.
  Window window = MakeWindow(MakeProfile());
  window.browser_view->set_toolbar(nullptr);
  std::unique_ptr<ToolbarView> toolbar =
      window.browser_view->RemoveChildViewT(window.toolbar);
  // Leaving the widget is enough to detach the well; the toolbar itself is still alive here.
  EXPECT_FALSE(window.strip->has_available_width_callback());
  toolbar.reset();
  // A tab added now would reach the destroyed well if it were still observing the region or held
  // as the callback.
  window.strip->AddTab();
  window.widget->LayoutRootViewIfNecessary();
  EXPECT_EQ(window.strip->GetAvailableWidthForTabStrip(),
            window.strip->width());

  // The region going first leaves the well with nothing to follow.
  Window other = MakeWindow(MakeProfile());
  // With the pointer gone, region_view() returns null and the well takes no width.
  other.browser_view->set_tab_strip_region_view(nullptr);
  other.browser_view->RemoveChildViewT(other.region).reset();
  Layout(other);
  EXPECT_EQ(WellWidth(other), 0);
}

struct VisibilityCase {
  const char* name;
  // `state` and `allowed` apply only to regular profiles; the loop ignores them for the other
  // kinds.
  OmbrevanAccountState state;
  bool allowed;
  const char* switch_value;  // Null: no switch.
  int profile_kind;          // 0 regular, 1 incognito, 2 guest.
  bool shown;
};

TEST_F(ToolbarViewWelmTest, AccountButtonVisibility) {
  using S = OmbrevanAccountState;
  // "sometimes" shows the button although nobody is signed in: an unknown value returns without
  // touching the visibility or applying the account rule.
  const VisibilityCase cases[] = {
      {"no account", S::kSignedOut, true, nullptr, 0, false},
      {"signed in", S::kSignedIn, true, nullptr, 0, true},
      {"needs to sign in again", S::kNeedsSignInAgain, true, nullptr, 0, true},
      {"sign-in not allowed", S::kSignedIn, false, nullptr, 0, false},
      {"always", S::kSignedOut, true, "always", 0, true},
      {"never", S::kSignedIn, true, "never", 0, false},
      {"incognito-and-guest in a regular window", S::kSignedIn, true,
       "incognito-and-guest", 0, false},
      {"incognito-and-guest in incognito", S::kSignedOut, true,
       "incognito-and-guest", 1, true},
      {"unknown value keeps the default", S::kSignedOut, true, "sometimes", 0,
       true},
      {"incognito", S::kSignedOut, true, nullptr, 1, true},
      {"guest", S::kSignedOut, true, nullptr, 2, true},
  };
  int index = 0;
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    // The switch has to be right before MakeWindow, as it is read during the toolbar's Init, and a
    // value from the previous row must not linger.
    command_line->RemoveSwitch(switches::kShowAvatarButton);
    if (c.switch_value) {
      command_line->AppendSwitchASCII(switches::kShowAvatarButton,
                                      c.switch_value);
    }
    // Declared before `window` so that it is destroyed after it.
    std::unique_ptr<Profile> special;
    Profile* profile = nullptr;
    if (c.profile_kind == 0) {
      profile = MakeProfile(c.state);
      SetPolicyAllowed(profile, c.allowed);
    } else {
      special = std::make_unique<SpecialProfile>(
          base::FilePath("special" + std::to_string(index++)),
          c.profile_kind == 2);
      profile = special.get();
    }
    Window window = MakeWindow(profile);
    EXPECT_EQ(ButtonShown(window), c.shown);
  }
}

TEST_F(ToolbarViewWelmTest, AccountButtonFollowsChangesWithoutRestart) {
  Profile* profile = MakeProfile();
  // One window serves the whole test, so each change below has to arrive through the service's
  // callback.
  Window window = MakeWindow(profile);
  EXPECT_FALSE(ButtonShown(window));

  CompleteSignIn(profile);
  EXPECT_TRUE(ButtonShown(window));
  OmbrevanSignInServiceFactory::GetForProfile(profile)->auth()->SignOut(
      /*everywhere=*/false);
  env_.RunUntilIdle();
  EXPECT_FALSE(ButtonShown(window));

  CompleteSignIn(profile);
  EXPECT_TRUE(ButtonShown(window));
  SetPolicyAllowed(profile, false);
  env_.RunUntilIdle();
  EXPECT_FALSE(ButtonShown(window));
}

TEST_F(ToolbarViewWelmTest, AccountButtonShowsTheAccountPicture) {
  constexpr char kPictureUrl[] = "https://img1.ombrevanusercontent.com/p.png";
  SkBitmap bitmap;
  // Only the size is checked, so the pixels are left unset; the width of 3 identifies the picture.
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(3, 3));
  std::optional<std::vector<uint8_t>> png =
      gfx::PNGCodec::EncodeBGRASkBitmap(bitmap, false);
  ASSERT_TRUE(png);
  factory_.AddResponse(kPictureUrl, std::string(png->begin(), png->end()));
  Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn, kPictureUrl);
  storage_.AddProfile(profile->GetPath());
  Window window = MakeWindow(profile);
  AvatarToolbarButton* button = window.toolbar->avatar_button();
  env_.RunUntilIdle();
  EXPECT_EQ(button->picture().Width(), 3);
  // The picture has to reach the image the button draws, not just the stored copy.
  EXPECT_EQ(
      button->GetImageModel(views::Button::STATE_NORMAL).GetImage().Width(), 3);

  // Sign-in switched off withdraws the picture with the button.
  SetPolicyAllowed(profile, false);
  env_.RunUntilIdle();
  EXPECT_TRUE(button->picture().IsEmpty());
  EXPECT_FALSE(ButtonShown(window));

  // The click keeps the platform's profile menu.
  SetPolicyAllowed(profile, true);
  env_.RunUntilIdle();
  views::test::ButtonTestApi(button).NotifyDefaultMouseClick();
  EXPECT_EQ(button->profile_menu_shown_count(), 1);
}

}  // namespace
