/*
 * Runs the window road in-process against test profiles and checks what a caller sees: the exit
 * code, the printed lines and the refusals. Run() drives one pass, returning the standard output
 * as lines and leaving the refusals in err_ for the test to read afterwards. The first fixture
 * sets up the preferences, caption models and sign-in state that the road relies on, and takes
 * them down in a fixed order around the task environment. The second adds a page loader and a
 * temporary directory, so that tabs show real documents with titles, videos and images. Much of
 * what is expected is window geometry, so a layout change shows up here as changed numbers.
 */
#include "shell/window_road.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/containers/span.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_split.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/test/scoped_test_caption_model_store.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/browser/loader/page_load.h"
#include "content/public/browser/page_loader.h"
#include "content/public/browser/web_contents.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/codec/png_codec.h"

namespace welm_shell {
namespace {

using testing::Contains;
using testing::HasSubstr;

// Teardown order matters in this fixture. The destructor body drops the profile and the model
// store by hand, because as plain members they would go after the last RunUntilIdle(), and tasks
// posted while they shut down would not be run there.
class WindowRoadTest : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  WindowRoadTest() {
    // The command line belongs to the process and outlasts a test, so it is set up, without
    // switches, just when no earlier code has done it.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // Registration comes before the model store is built and before a road runs, since a
    // preference has to be registered before it can be read. The cast is unchecked:
    // g_browser_process must be the testing one here.
    welm_captions::RegisterCaptionPrefs(
        static_cast<TestingBrowserProcess*>(g_browser_process)
            ->testing_local_state()
            ->registry());
    caption_models_.emplace();
    // This state is static, not tied to a profile, so it would carry over from one test to the
    // next. Without the reset, an offer made in an earlier test could keep the sign-in offer test
    // from getting its own.
    OmbrevanWebOffer::ClearOfferedThisRunForTesting();
  }
  ~WindowRoadTest() override {
    // Set just in tests that called MakeTranslatingProfile(). The keyed services go first, as they
    // are bound to the profile and may still use its preferences while shutting down.
    if (translating_profile_) {
      ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(
          translating_profile_.get());
      translating_profile_.reset();
    }
    caption_models_.reset();
    env_.RunUntilIdle();
  }

  // A profile with the browser's translation preferences as well.
  Profile* MakeTranslatingProfile() {
    // The three registrars fill one registry before the PrefService is built on it. The last one
    // brings the page translation preferences, among them the switch that a test below turns off.
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterOmbrevanProfilePrefs(registry.get());
    translate::TranslatePrefs::RegisterProfilePrefs(registry.get());
    welm_captions::RegisterPageTranslationProfilePrefs(registry.get());
    auto prefs = std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(),
        base::MakeRefCounted<TestingPrefStore>());
    // The empty path gives the profile no directory of its own, and the wrapper sends its requests
    // to factory_, where tests put canned responses. The fixture owns the profile and callers
    // borrow it. Call this once per test: a second call would destroy the first profile without
    // the service shutdown done in the destructor.
    translating_profile_ = std::make_unique<Profile>(
        base::FilePath(), std::move(prefs), factory_.GetSafeWeakWrapper());
    return translating_profile_.get();
  }

  // Runs the road; the lines it printed.
  std::vector<std::string> Run(const std::vector<std::string>& args,
                               Profile* profile,
                               int expected_exit_code,
                               const WindowRoadOptions& options = {}) {
    std::ostringstream out;
    // Some tests call Run() several times, so the refusals of the previous pass are cleared first.
    // After a return, err_ holds those of the latest pass.
    err_.str("");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A wrong exit code is recorded and the lines still come back.
    EXPECT_EQ(RunWindowRoad(args, profile, out, err_, options),
              expected_exit_code);
    // Whitespace is kept because the indented tab and toolbar lines are matched exactly. Empty
    // pieces are dropped, so the final newline adds no line and a pass that prints nothing gives
    // an empty vector.
    return base::SplitString(out.str(), "\n", base::KEEP_WHITESPACE,
                             base::SPLIT_WANT_NONEMPTY);
  }

  std::ostringstream err_;

 private:
  std::optional<ScopedTestCaptionModelStore> caption_models_;
  std::unique_ptr<Profile> translating_profile_;
};

TEST_F(WindowRoadTest, DemoSwitchesToTheOpenTabAndShowsTheAdditions) {
  // No arguments opens the demo's three URLs. The third repeats the first, so the result is two
  // tabs and a toast instead of a third tab.
  const std::vector<std::string> lines = Run({}, MakeProfile(), 0);
  // The full list is compared, which pins the order of the lines too. The toolbar's x positions
  // add up with gaps of 4: 28 + 4 = 32, then 64 and 96, then 96 + 508 + 4 = 608 for the location
  // bar, which takes 1280 - 608 - 4 = 668. The captions button ends at 1234 + 30 = 1264 and 762 +
  // 22 = 784, 16 short of the window on both sides.
  const std::vector<std::string> expected = {
      "window: 0,0 1280x800",
      "open https://meet.example/standup: new tab 0",
      "open https://news.example/ (link from tab 0): new tab 1",
      "open https://meet.example/standup (link from tab 1): switched to tab 0",
      "call: tab 0 captures the microphone",
      "tabs:",
      "  [0] https://meet.example/standup (active)",
      "  [1] https://news.example/",
      "omnibox: \"https://meet.example/standup\"",
      "hover card of the active tab: \"https://meet.example/standup\"",
      "toast: \"Switched to the tab that already shows this page\" [Open new "
      "tab]",
      // Two tabs of 240 and the new-tab button; the region spans the window.
      "tab strip: 2 tabs, region at 0,0 1280x34, wants 508 wide",
      "toolbar: 0,34 1280x40",
      "  View 0,0 28x40",
      "  View 32,0 28x40",
      "  View 64,0 28x40",
      "  WelmTabWell 96,0 508x40",
      "  LocationBarView 608,0 668x40",
      "  AvatarToolbarButton 0,0 0x0 (hidden)",
      "tab well: 508 wide, the tab strip region wants 508",
      "account button: hidden",
      // In a call the button shows at once, 16 DIP inside the bottom-right
      // corner of the contents (which start below the toolbar, at y 74).
      "captions button: visible at 1234,762 30x22",
      "caption pill: none",
      // No page language was reported, and this profile has no translation
      // preferences.
      "translate bubble: none",
      "app menu: no translate item",
      "sign-in offer: none",
      "window closed",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(err_.str(), "");
  // The browser list is shared by the process, so a window left open here would also be seen by
  // later tests.
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

TEST_F(WindowRoadTest, AccountButtonFollowsTheAccount) {
  struct Case {
    OmbrevanAccountState state;
    const char* line;
  };
  // An account that needs a new sign-in keeps its button; being signed out is what hides it.
  const Case kCases[] = {
      {OmbrevanAccountState::kSignedOut, "account button: hidden"},
      {OmbrevanAccountState::kSignedIn, "account button: visible"},
      {OmbrevanAccountState::kNeedsSignInAgain, "account button: visible"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> lines =
        Run({"https://a.example/"}, MakeProfile(c.state), 0);
    EXPECT_THAT(lines, Contains(c.line));
  }
}

TEST_F(WindowRoadTest, ButtonFollowsTheActiveTab) {
  // The tab in the call is in the back.
  const std::vector<std::string> lines =
      Run({"https://a.example/", "https://b.example/"}, MakeProfile(), 0);
  // The first URL's tab takes the call, and the second opens as a foreground tab over it. The
  // captions button belongs to the tab in front, so the call behind shows none.
  EXPECT_THAT(lines, Contains("  [1] https://b.example/ (active)"));
  EXPECT_THAT(lines, Contains("toast: none"));
  EXPECT_THAT(lines, Contains("captions button: none"));
}

TEST_F(WindowRoadTest, ScreenshotPaintsTheWindowWithItsCaptionsButton) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  WindowRoadOptions options;
  options.screenshot = dir.GetPath().AppendASCII("window.png");
  options.history = true;
  const std::vector<std::string> lines = Run({}, MakeProfile(), 0, options);
  EXPECT_THAT(lines, Contains("screenshot: " + options.screenshot.value() +
                              " (1280x800)"));
  // No captions yet, so no history to open.
  EXPECT_THAT(lines, Contains("history panel: none"));
  // Fatal on failure, because the pixels sampled below are fixed to this position.
  ASSERT_THAT(lines, Contains("captions button: visible at 1234,762 30x22"));

  std::string png;
  ASSERT_TRUE(base::ReadFileToString(options.screenshot, &png));
  const SkBitmap bitmap =
      gfx::PNGCodec::Decode(base::as_byte_span(png), 1280 * 800);
  ASSERT_EQ(bitmap.width(), 1280);
  ASSERT_EQ(bitmap.height(), 800);
  // Reads a pixel's four bytes as blue, green, red, alpha. The size assertions above must hold
  // first, since the coordinates are used here without a bounds check.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = bitmap.getAddr(x, y);
    return SkColorSetARGB(p[3], p[2], p[1], p[0]);
  };
  const ui::ColorProvider& colors = ui::ColorProvider::GetDefault();
  // The captions button's window, over the page: its top edge in the
  // captions-off border colour, its corner the page's.
  EXPECT_EQ(pixel(1234 + 15, 762), colors.GetColor(ui::kColorSeparator));
  // The button's own corner pixel shows the page, so its floating window has to be painted with
  // the corner left transparent, not as a filled 30x22 box. The sample before it sits at the
  // middle of the top edge, 15 of 30 across.
  EXPECT_EQ(pixel(1234, 762), colors.GetColor(ui::kColorPrimaryBackground));
  // The toolbar under the tab strip.
  EXPECT_EQ(pixel(640, 34 + 2), colors.GetColor(ui::kColorWindowBackground));
  // The switch toast's bar at the bottom of the contents.
  ASSERT_THAT(lines, Contains(HasSubstr("toast: \"")));
  // y = 782 lies just inside the bar, whose lower edge is 16 above the window's bottom.
  EXPECT_EQ(pixel(640, 800 - 16 - 2), SkColorSetRGB(0x30, 0x30, 0x30));
  // y = 792 falls in that 16 px gap, where the page must show again.
  EXPECT_EQ(pixel(640, 800 - 8), colors.GetColor(ui::kColorPrimaryBackground));
}

TEST_F(WindowRoadTest, UnwritableScreenshotFailsAfterClosingTheWindow) {
  WindowRoadOptions options;
  // The parent directory does not exist, so the write fails although the window itself opened and
  // painted normally.
  options.screenshot = base::FilePath("/nonexistent-dir/window.png");
  const std::vector<std::string> lines =
      Run({"https://a.example/"}, MakeProfile(), 1, options);
  EXPECT_THAT(err_.str(),
              HasSubstr("welm_shell window: could not write the screenshot to "
                        "\"/nonexistent-dir/window.png\""));
  EXPECT_THAT(lines, Contains("window closed"));
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

TEST_F(WindowRoadTest, BadUrlOpensNoWindow) {
  const std::vector<std::string> lines =
      Run({"https://a.example/", "not a url"}, MakeProfile(), 2);
  // The first URL is valid, yet nothing is printed: the arguments are checked as a whole before a
  // window opens.
  EXPECT_TRUE(lines.empty());
  EXPECT_THAT(err_.str(),
              HasSubstr("welm_shell window: not a valid URL: \"not a url\""));
  EXPECT_THAT(err_.str(), HasSubstr("usage: welm_shell window"));
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

TEST_F(WindowRoadTest, APageInAnIndicLanguageIsOfferedAndTheMenuCanTranslate) {
  // One profile serves the three passes, so the preference changed before the last pass is the one
  // the road reads.
  Profile* profile = MakeTranslatingProfile();
  WindowRoadOptions hindi;
  hindi.page_language = "hi";
  WindowRoadOptions french;
  french.page_language = "fr";
  std::vector<std::string> lines =
      Run({"https://news.example.in/"}, profile, 0, hindi);
  EXPECT_THAT(lines, Contains("page language: hi"));
  EXPECT_THAT(lines, Contains("translate bubble: offer hi -> en"));
  EXPECT_THAT(lines, Contains("app menu: \"Translate\u2026\" (enabled)"));

  // A language the device does not translate: no offer, and the menu item
  // cannot translate it.
  lines = Run({"https://news.example.fr/"}, profile, 0, french);
  EXPECT_THAT(lines, Contains("translate bubble: none"));
  // The item stays in the menu, disabled, when the language cannot be translated. It disappears
  // altogether when page translation is switched off, as the last pass shows.
  EXPECT_THAT(lines, Contains("app menu: \"Translate\u2026\" (disabled)"));

  // Page translation switched off: neither.
  profile->GetPrefs()->SetBoolean(welm_captions::kPageTranslationEnabledPref,
                                  false);
  lines = Run({"https://news.example.in/"}, profile, 0, hindi);
  EXPECT_THAT(lines, Contains("translate bubble: none"));
  EXPECT_THAT(lines, Contains("app menu: no translate item"));
}

TEST_F(WindowRoadTest, AnEnglishPageIsTranslatedFromTheMenu) {
  // The profile is shared by the rounds and their order counts: the empty choice comes after "ta"
  // and still expects "hi", so a language picked in one round must not become the bubble's target
  // in the next.
  Profile* profile = MakeTranslatingProfile();
  // Into the language chosen in the bubble, or else the one it offers.
  for (const char* chosen : {"hi", "ta", ""}) {
    SCOPED_TRACE(chosen);
    WindowRoadOptions options;
    options.page_language = "en";
    // An empty string still sets the optional, which means press Translate with the bubble's own
    // target. Leaving it unset would mean no press.
    options.translate_page = chosen;
    const std::string target = *chosen ? chosen : "hi";
    const std::vector<std::string> lines =
        Run({"https://news.example/"}, profile, 0, options);
    // Not offered: the page is in the user's own language.
    EXPECT_THAT(
        lines, Contains("translate: the app menu opened the translate bubble"));
    EXPECT_THAT(lines,
                Contains("translate: Translate pressed for en -> " + target));
    // Just the start of the line is matched, leaving the rest of the pack report open.
    EXPECT_THAT(
        lines, Contains(testing::StartsWith("translate packs: from_english ")));
    EXPECT_THAT(lines, Contains("app menu: \"Translate\u2026\" (enabled)"));
  }
}

TEST_F(WindowRoadTest, TheAccountPagesLeadToTheSignInOffer) {
  // Has to be in place before Run(), which makes the request. The name "Ada" given here is the one
  // expected in the bubble's question.
  factory_.AddResponse(
      "https://accounts.ombrevan.com/sessions/whoami",
      R"({"identity":{"id":"id-1","traits":{"name":"Ada"}}})");
  // With a single tab the tab well is 240 + 28 = 268 wide, so the location bar starts at 96 + 268
  // + 4 = 368. The bubble hangs from its lower edge, at 34 + 40 = 74.
  const std::vector<std::string> lines =
      Run({"https://accounts.ombrevan.com/settings"}, MakeProfile(), 0);
  EXPECT_THAT(lines, Contains("sign-in offer: waiting for the account pages' "
                              "tab to settle"));
  // Hanging from the location bar (at 368,34 in the toolbar row, 40 high).
  EXPECT_THAT(lines,
              Contains(testing::StartsWith("sign-in offer: visible at 368,74 ")));
  // Position and wording are matched separately, so the bubble's size, printed between them, is
  // not pinned.
  EXPECT_THAT(lines, Contains(testing::EndsWith(
                         ": \"Sign in to Welm as Ada?\" [Sign in] [No thanks]")));
}

// Tabs load their pages, as the browser's start-up has them do.
class WindowRoadPageTest : public WindowRoadTest {
 protected:
  // The loader is set for the whole process by plain pointer, with page_loader_ owned by this
  // fixture. The destructor clears it before that member is destroyed, so later tests do not reach
  // a dead loader.
  WindowRoadPageTest() {
    EXPECT_TRUE(pages_.CreateUniqueTempDir());
    content::SetPageLoader(&page_loader_);
  }
  ~WindowRoadPageTest() override { content::SetPageLoader(nullptr); }

  // A file: URL of a page of `body` in the temporary directory, titled
  // `title` or else its name.
  std::string Page(const std::string& name, const std::string& body) {
    return Page(name, name, body);
  }
  std::string Page(const std::string& name,
                   const std::string& title,
                   const std::string& body) {
    // The title and body go into the file unescaped, which lets a test plant raw control bytes. A
    // repeated name overwrites the earlier page.
    const base::FilePath path = pages_.GetPath().AppendASCII(name);
    EXPECT_TRUE(base::WriteFile(
        path, "<!doctype html><title>" + title + "</title>" + body));
    return "file://" + path.value();
  }

  base::ScopedTempDir pages_;
  content::DocumentPageLoader page_loader_;
};

TEST_F(WindowRoadPageTest, CaptionsButtonSitsOverAPlayingVideoOutsideACall) {
  // 718 high, it reaches 2 px above the bottom of the 726 px contents area,
  // which the page is laid out in.
  const std::string video_page =
      Page("watch.html",
           "<video width=\"640\" height=\"718\" autoplay src=\"clip.webm\">");
  // The content is not a real clip. The video's box comes from the width and height attributes in
  // the tag.
  ASSERT_TRUE(base::WriteFile(pages_.GetPath().AppendASCII("clip.webm"), "x"));
  // An empty page to take the call as first tab, which leaves the video's tab in front and outside
  // the call.
  const std::string call_page = Page("call.html", "");
  struct Case {
    const char* name;
    std::vector<std::string> urls;
    const char* button;
    const char* video;
  };
  // The video starts at 8,8 in the contents, so at 8,8 + 74 = 82 in the window, and ends at
  // 648,800. Going 10 left and 50 up gives 638,750, and taking off the button's 30x22 gives
  // 608,728. In the second case the video's own tab is the first one and has the call, so the
  // button goes to the contents' corner instead.
  const Case kCases[] = {
      // The contents start at y 74; the button's bottom-right corner is 10
      // left of and 50 above the video's.
      {"watched in a tab of its own",
       {call_page, video_page},
       "captions button: visible at 608,728 30x22",
       "video: 8,82 640x718 in the window (8,8 640x718 in the tab's "
       "contents); captions button at 608,728 30x22 in the window, over the "
       "video's bottom-right corner"},
      {"in the call's tab",
       {video_page},
       "captions button: visible at 1234,762 30x22",
       "video: 8,82 640x718 in the window (8,8 640x718 in the tab's "
       "contents); captions button at 1234,762 30x22 in the window, in the "
       "contents' bottom-right corner: the tab is in a call"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = Run(c.urls, MakeProfile(), 0);
    EXPECT_THAT(lines, Contains(c.button));
    EXPECT_THAT(lines, Contains(c.video));
  }
}

TEST_F(WindowRoadPageTest, PageTextReachesTheTerminalEscapedAndTitlesKept) {
  // Retitles the terminal's window, erases the line and climbs over the one
  // before; U+009B is CSI on terminals that act on C1 controls.
  const std::string hostile = Page("hostile.html",
                                   "\x1b]0;pwned\x07 \x1b[2K\x1b[1A\xc2\x9b"
                                   "2J \\x1b हिन्दी",
                                   "<img src=\"http://a\x1b[1A.example/\">");
  const std::string huge = Page("huge.html", std::string(500000, 'x'), "");
  // Control characters become visible text, while the Hindi letters pass unchanged. A backslash
  // already in the title is doubled, so a page that spells out "\x1b" in plain characters cannot
  // be confused with an escaped byte.
  const std::string shown =
      "\\x1b]0;pwned\\x07 \\x1b[2K\\x1b[1A\\u009b2J \\\\x1b हिन्दी";
  // The long title is cut to this many characters with no ellipsis, in the page line as well as in
  // the tab list.
  const std::string kept(content::kMaxTitleChars, 'x');

  const std::vector<std::string> lines = Run({huge, hostile}, MakeProfile(), 0);
  // Scans the complete output, so a raw byte from a line not named below fails too. U+009B is
  // searched for in its two-byte UTF-8 form.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
    EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;
  }
  EXPECT_THAT(lines, Contains("page of tab 0: \"" + kept + "\""));
  EXPECT_THAT(lines, Contains("  [0] " + huge + " \"" + kept + "\""));
  EXPECT_THAT(lines, Contains("page of tab 1: \"" + shown + "\""));
  EXPECT_THAT(lines,
              Contains("  [1] " + hostile + " \"" + shown + "\" (active)"));
  EXPECT_THAT(lines, Contains("hover card title: \"" + shown + "\""));
  // The escape byte makes the image's host invalid, so no request goes out, and the note that
  // quotes the URL has to escape it as titles are.
  EXPECT_THAT(lines, Contains("page note: " + hostile +
                              ": \"http://a\\x1b[1A.example/\" is not a "
                              "valid URL; not requested"));
}

}  // namespace
}  // namespace welm_shell
