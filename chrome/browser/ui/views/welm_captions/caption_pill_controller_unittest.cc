/*
 * Drives the caption pill controller of a real browser window through tab, media, menu, drag and
 * download events, and checks what the pill, the captions button, the history panel and the tabs'
 * caption state look like afterwards. The fixture installs a model store over a small test
 * manifest before the window opens, because the controller is made with the window and takes its
 * store then. Tests then add tabs, fetch the controller and act through its methods, the tab
 * helpers or the store. Downloads are answered by hand through a fake loader factory and time is
 * mocked, so progress and delays can be checked exactly. Teardown runs the other way round: the
 * window goes first, then the store.
 */
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/test/task_environment.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_button_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_panel.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller_strings.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_view.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/caption_translation_routing.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/controls/progress_bar.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/controls/webview/webview.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_observer.h"

namespace welm_captions {
namespace {

// The helpers below append a pack's file name directly to this, so the trailing slash must stay.
constexpr char kModelsUrl[] = "https://models.example/captions/";

// One file per pack, sized so that the pack of id `i` has (i + 1) * 1.5 MB.
std::string PackContents(int32_t pack) {
  // Packs 0 to 3 come to 1.5, 3, 4.5 and 6 MB, and the progress texts expected in the tests are
  // built on these sizes. Each pack is filled with its own letter, 'a' to 'd', so the packs differ
  // in content as well as in length.
  return std::string(static_cast<size_t>(pack + 1) * 1'500'000,
                     static_cast<char>('a' + pack));
}

// The same name is used in the manifest, for the file on disk and at the end of the download URL,
// so the three stay in step only as long as they all come from here.
std::string PackFileName(int32_t pack) {
  return "pack" + std::to_string(pack) + ".bin";
}

// A pack's position in the manifest is its id, so the packs have to be added in ascending order
// from 0.
std::vector<ModelPackManifest> TestManifest() {
  std::vector<std::vector<test::TestModelFile>> packs;
  for (int32_t id = 0; id < 4; ++id) {
    // The inner braces make one model file from a name and its contents; the outer ones make the
    // pack's list of files, here with a single entry.
    packs.push_back({{PackFileName(id), PackContents(id)}});
  }
  return test::ManifestOf(packs);
}

// For texts without placeholders. Expectations for texts with $1 and so on use GetStringFUTF16
// instead.
std::u16string Message(int id) {
  return l10n_util::GetStringUTF16(id);
}

// Calls go in this order: CreateStore if the test cares which packs are ready, then OpenWindow,
// then tabs, then StartController before controller_ is used. An ASSERT that fails inside a helper
// only leaves that helper; the test itself goes on.
class CaptionPillControllerTest : public testing::Test {
 protected:
  CaptionPillControllerTest() {
    EXPECT_TRUE(models_.CreateUniqueTempDir());
    // The last opened URL is kept for the whole process, so a value from an earlier test would
    // otherwise show up in the check that no URL was opened.
    platform_util::ResetLastOpenedExternalUrlForTesting();
  }

  ~CaptionPillControllerTest() override {
    // The order matters. The controller points at the store and observes it, so the window that
    // holds the controller has to go before the store. The override is cleared before the store is
    // destroyed, so that it never points at a dead store, and the tasks still queued run while the
    // environment and the temporary directory exist.
    CloseWindow();
    CaptionPillController::SetModelStoreForTesting(nullptr);
    store_.reset();
    task_environment_.RunUntilIdle();
  }

  // A store over the test manifest whose packs in `ready` are on disk.
  void CreateStore(const std::vector<int32_t>& ready) {
    const std::vector<ModelPackManifest> manifest = TestManifest();
    for (int32_t pack : ready) {
      const base::FilePath path = models_.GetPath().Append(PackFileName(pack));
      ASSERT_TRUE(base::WriteFile(path, PackContents(pack)));
      // The marker, named ".ready-" plus the pack's manifest name, goes beside the pack's file;
      // its content is made from the same manifest entry. The check at the end of this method
      // confirms that the store accepts the two as a ready pack.
      ASSERT_TRUE(base::WriteFile(
          models_.GetPath().Append(".ready-" + manifest[pack].name),
          test::ReadyMarker(manifest[pack])));
    }
    store_ = test::CreateTestModelStore(
        models_.GetPath(), GURL(kModelsUrl), manifest,
        url_loader_factory_.GetSafeWeakWrapper());
    // Has to happen before a window is opened, since a controller picks its store when it is made.
    CaptionPillController::SetModelStoreForTesting(store_.get());
    // The store learns what is on disk from a scan that needs tasks to run, so states read before
    // the scan has ended would not yet show the packs. The environment outlives the store, being
    // declared before it, which is what allows Unretained.
    test::WaitUntilScanned(
        store_.get(),
        base::BindRepeating(&base::test::TaskEnvironment::RunUntilIdle,
                            base::Unretained(&task_environment_)));
    for (int32_t pack : ready) {
      ASSERT_EQ(store_->GetState(pack), kPackReady);
    }
  }

  // Answers the pending download of `pack` and waits for the store to settle.
  void ServePack(int32_t pack) {
    // A download asked for just now may still be a queued task. Running the queue first lets its
    // request reach the factory; without a pending request for that URL there is nothing to answer
    // and the ASSERT fails.
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(url_loader_factory_.SimulateResponseForPendingRequest(
        kModelsUrl + PackFileName(pack), PackContents(pack)));
    WaitForState(pack, kPackReady);
  }
  // Answers the pending download of `pack` with an empty 404 and waits until the store reports the
  // failure.
  void FailPack(int32_t pack) {
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(url_loader_factory_.SimulateResponseForPendingRequest(
        kModelsUrl + PackFileName(pack), "", net::HTTP_NOT_FOUND));
    WaitForState(pack, kPackFailed);
  }
  // Keeps running tasks until the store reports `state`. The loop has no limit of its own, so use
  // it only for a state that the answer just given leads to.
  void WaitForState(int32_t pack, int32_t state) {
    while (store_->GetState(pack) != state) {
      task_environment_.RunUntilIdle();
    }
  }
  // Looks for the request at the network side rather than at the store's state, after running the
  // tasks that may still have to send it.
  bool IsDownloading(int32_t pack) {
    task_environment_.RunUntilIdle();
    return url_loader_factory_.IsPending(kModelsUrl + PackFileName(pack));
  }

  void OpenWindow() {
    // Tests that are not about downloads get a store with all four packs ready, so switching
    // captions or translation on takes effect without a setup phase.
    if (!store_) {
      CreateStore({0, 1, 2, 3});
    }
    auto browser = std::make_unique<Browser>(Browser::CreateParams(
        Browser::TYPE_NORMAL, test_browser_.profile(), true));
    // Taken before the move on the next line, which hands the browser to its window.
    browser_ = browser.get();
    browser_view_ = BrowserView::CreateBrowserWindow(std::move(browser));
    browser_view_->GetWidget()->Show();
  }
  // The window's own controller, made with the window.
  void StartController() {
    // Only fetches the pointer. The controller has existed since OpenWindow, so it has already
    // heard of tabs and media changes made in between.
    controller_ = browser_view_->caption_pill_controller();
    ASSERT_TRUE(controller_);
  }
  void CloseWindow() {
    // The destructor calls this again after a test that closed its window itself; browser_view_ is
    // null by then and the widget is left alone. CloseNow destroys the window before it returns,
    // which is why the three pointers are cleared here.
    if (browser_view_) {
      browser_view_->GetWidget()->CloseNow();
    }
    controller_ = nullptr;
    browser_view_ = nullptr;
    browser_ = nullptr;
  }

  TabStripModel* tabs() { return browser_->tab_strip_model(); }

  content::WebContents* AddTab(bool foreground = true) {
    return AddTabTo(browser_, foreground);
  }
  // Takes the browser as a parameter so that a tab can also be added before there is a window,
  // when browser_ is not set yet.
  content::WebContents* AddTabTo(Browser* browser, bool foreground) {
    auto contents = std::make_unique<content::WebContents>(
        test_browser_.profile(), GURL("https://meet.example/"));
    // The helper and its translation routing are attached before the tab enters the strip, because
    // inserting it is what tells the controller about the tab. The routing is made for the helper,
    // so the helper comes first.
    CallCaptionsTabHelper::CreateForWebContents(contents.get());
    CaptionTranslationRouting::CreateFor(
        CallCaptionsTabHelper::FromWebContents(contents.get()));
    content::WebContents* tab = contents.get();
    browser->tab_strip_model()->AppendWebContents(std::move(contents),
                                                  foreground);
    return tab;
  }
  static CallCaptionsTabHelper* Helper(content::WebContents* tab) {
    return CallCaptionsTabHelper::FromWebContents(tab);
  }
  // A call is simulated by marking the tab as capturing audio in the process-wide capture
  // indicator.
  static void SetInCall(content::WebContents* tab, bool in_call) {
    MediaStreamCaptureIndicator::GetInstance()->SetIsCapturingAudio(tab,
                                                                    in_call);
  }
  // A tab in a call with captions on.
  content::WebContents* CaptionedTab(bool foreground = true) {
    content::WebContents* tab = AddTab(foreground);
    SetInCall(tab, true);
    Helper(tab)->SetEnabled(true);
    // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
    // return void.
    EXPECT_TRUE(Helper(tab)->enabled());
    return tab;
  }
  // A window with its controller started and one tab in a call.
  content::WebContents* StartWithCallTab() {
    OpenWindow();
    content::WebContents* tab = AddTab();
    SetInCall(tab, true);
    StartController();
    return tab;
  }
  // The same with captions on in that tab.
  content::WebContents* StartWithCaptionedTab() {
    OpenWindow();
    content::WebContents* tab = CaptionedTab();
    StartController();
    return tab;
  }

  bool PillShown() const {
    // The window pointer may still be null while the controller has had nothing to show, which
    // counts as not shown.
    return controller_->pill_widget() &&
           controller_->pill_widget()->IsVisible();
  }
  bool ButtonShown() const {
    return controller_->button_widget() &&
           controller_->button_widget()->IsVisible();
  }
  WelmCaptionPillView* pill() const { return controller_->pill_view(); }
  std::u16string StatusText() const {
    return pill()->status_label_for_testing()->GetText();
  }
  // In screen coordinates, like the window bounds of the pill and the button, so that the tests
  // can compare them directly.
  gfx::Rect ContentsBounds() const {
    return static_cast<views::View*>(browser_view_->contents_web_view())
        ->GetBoundsInScreen();
  }
  // Writes the local state preference, which the controller watches, so the button reacts without
  // a further call.
  void SetShowButton(bool show) {
    test_browser_.local_state()->SetBoolean(kCaptionShowButtonPref, show);
  }

  // Declared first so that it is destroyed last, after the members whose tasks run on it. With
  // mock time the clock moves only when a test advances it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::CaptionsTestBrowser test_browser_;
  base::ScopedTempDir models_;
  network::TestURLLoaderFactory url_loader_factory_;
  // Reads the directory and uses the loader factory declared above it, so it has to go before
  // them; the fixture's destructor resets it explicitly.
  std::unique_ptr<CaptionModelStore> store_;
  // All three owned by the browser window's widget.
  raw_ptr<Browser> browser_ = nullptr;
  raw_ptr<BrowserView> browser_view_ = nullptr;
  raw_ptr<CaptionPillController> controller_ = nullptr;
};

TEST_F(CaptionPillControllerTest, PillFollowsTheCaptionedTab) {
  OpenWindow();
  content::WebContents* first = AddTab();
  StartController();
  EXPECT_FALSE(PillShown());
  EXPECT_EQ(controller_->pill_tab(), nullptr);

  // Captions on in a background tab: the compact pill shows it.
  content::WebContents* background = CaptionedTab(/*foreground=*/false);
  ASSERT_TRUE(PillShown());
  EXPECT_EQ(controller_->pill_tab(), Helper(background));
  EXPECT_TRUE(controller_->compact());
  EXPECT_FALSE(pill()->header()->GetVisible());
  const gfx::Rect compact =
      controller_->pill_widget()->GetWindowBoundsInScreen();
  // 12 is kCompactPillBottomMargin; the full pill keeps 72 pixels instead.
  EXPECT_EQ(compact.bottom(), ContentsBounds().bottom() - 12);
  // The drag offset is neither used nor changed by the compact pill.
  controller_->MovePillBy(gfx::Vector2d(40, -30));
  EXPECT_EQ(controller_->pill_widget()->GetWindowBoundsInScreen(), compact);
  // After the move the offset reads (40, -30), although the window has stayed where it was.
  EXPECT_EQ(controller_->drag_offset(), gfx::Vector2d(40, -30));

  // Captions on in the active tab as well: the full pill shows the active tab.
  SetInCall(first, true);
  Helper(first)->SetEnabled(true);
  // Only one tab captions at a time; the background tab went off.
  EXPECT_FALSE(Helper(background)->enabled());
  EXPECT_EQ(controller_->pill_tab(), Helper(first));
  EXPECT_FALSE(controller_->compact());
  EXPECT_TRUE(pill()->header()->GetVisible());

  // Closing the last tab that had captions hides the pill.
  tabs()->DetachAndDeleteWebContentsAt(tabs()->GetIndexOfWebContents(first));
  EXPECT_FALSE(PillShown());
  EXPECT_EQ(controller_->pill_tab(), nullptr);
}

TEST_F(CaptionPillControllerTest, TabsOpenedBeforeTheWindow) {
  // OpenWindow is bypassed here, so the store it would have made has to be created by hand, and
  // before the window.
  CreateStore({0, 1, 2, 3});
  auto browser = std::make_unique<Browser>(Browser::CreateParams(
      Browser::TYPE_NORMAL, test_browser_.profile(), true));
  content::WebContents* tab = AddTabTo(browser.get(), true);
  SetInCall(tab, true);
  // Captions are already on before there is a controller to be told, so the controller has to find
  // this state by itself when it is made.
  Helper(tab)->SetEnabled(true);
  browser_ = browser.get();
  browser_view_ = BrowserView::CreateBrowserWindow(std::move(browser));
  browser_view_->GetWidget()->Show();
  StartController();
  EXPECT_EQ(controller_->pill_tab(), Helper(tab));
  EXPECT_TRUE(PillShown());
  // The tab that was there first is observed too.
  Helper(tab)->NotifyCaptionText(true, "hello");
  EXPECT_EQ(pill()->box()->top_label_for_testing()->GetText(), u"hello");
}

TEST_F(CaptionPillControllerTest, ActiveTabWinsOverBackgroundTab) {
  OpenWindow();
  // The names tell the roles at the end of the test. At first `background` is the active tab and
  // `active` is added behind it; ActivateTabAt swaps them.
  content::WebContents* background = AddTab();
  content::WebContents* active = AddTab(/*foreground=*/false);
  StartController();
  // Captions on in the background tab, history in the active one.
  SetInCall(background, true);
  Helper(background)->SetEnabled(true);
  EXPECT_EQ(controller_->pill_tab(), Helper(background));
  // Writing to the history directly tells no one, so the test sends the notification itself. The
  // history is what gives the pill something to show for a tab whose captions are off.
  Helper(active)->history().AddFinal("earlier words");
  Helper(active)->NotifyHistoryChanged();
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(active));
  EXPECT_EQ(controller_->pill_tab(), Helper(active));
  EXPECT_FALSE(controller_->compact());
  // Captions are off there, so the pill says they are unavailable.
  EXPECT_TRUE(pill()->unavailable_label_for_testing()->GetVisible());
}

TEST_F(CaptionPillControllerTest, DraggingStopsAtTheEdges) {
  StartWithCaptionedTab();
  ASSERT_TRUE(PillShown());
  const gfx::Rect area = ContentsBounds();
  const gfx::Rect home = controller_->pill_widget()->GetWindowBoundsInScreen();
  // 72 is kPillBottomMargin, and the pill starts centred across the contents area.
  EXPECT_EQ(home.bottom(), area.bottom() - 72);
  EXPECT_EQ(home.x(), area.x() + (area.width() - home.width()) / 2);

  controller_->MovePillBy(gfx::Vector2d(100000, 100000));
  gfx::Rect moved = controller_->pill_widget()->GetWindowBoundsInScreen();
  EXPECT_EQ(moved.right(), area.right());
  EXPECT_EQ(moved.bottom(), area.bottom());
  // The offset is measured from the home position. Down the screen it ends at 72 and not 100000:
  // the pill's bottom started 72 pixels above the area's bottom and now touches it, so the margin
  // applies only to the home position.
  EXPECT_EQ(controller_->drag_offset(),
            gfx::Vector2d(moved.x() - home.x(), moved.y() - home.y()));
  // The stored offset is the clamped one: dragging back moves at once.
  controller_->MovePillBy(gfx::Vector2d(-10, -10));
  EXPECT_EQ(controller_->pill_widget()->GetWindowBoundsInScreen().origin(),
            gfx::Point(moved.x() - 10, moved.y() - 10));

  // The first drag leaves a negative offset. Adding -2147483647 to it again goes below
  // -2147483648, the smallest 32-bit int, so a plain sum would overflow; the pill is still
  // expected to end up in the top left corner.
  controller_->MovePillBy(gfx::Vector2d(-2147483647, -2147483647));
  controller_->MovePillBy(gfx::Vector2d(-2147483647, -2147483647));
  moved = controller_->pill_widget()->GetWindowBoundsInScreen();
  EXPECT_EQ(moved.origin(), area.origin());
}

TEST_F(CaptionPillControllerTest, HistoryPanelNarrowsThePillArea) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->history().AddFinal("hello there");
  Helper(tab)->NotifyHistoryChanged();
  const int centre_before =
      controller_->pill_widget()->GetWindowBoundsInScreen().CenterPoint().x();

  controller_->ToggleHistory();
  CaptionHistoryPanel* panel = controller_->history_panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->tab(), Helper(tab));
  ASSERT_TRUE(panel->widget() && panel->widget()->IsVisible());
  const int panel_width = panel->widget()->GetWindowBoundsInScreen().width();
  const gfx::Rect area = ContentsBounds();
  const gfx::Rect pill_bounds =
      controller_->pill_widget()->GetWindowBoundsInScreen();
  // The pill is centred in what the panel leaves free. With an area 1000 wide, a panel of 300 and
  // a pill of 400, x goes from 300 to 150 past the area's left edge, a shift of half the panel's
  // width.
  EXPECT_EQ(pill_bounds.x(),
            area.x() + (area.width() - panel_width - pill_bounds.width()) / 2);
  EXPECT_LT(pill_bounds.CenterPoint().x(), centre_before);
  EXPECT_EQ(pill()->history_button()->GetStyle(), ui::ButtonStyle::kProminent);

  // Toggling again closes the panel and the pill returns to the centre.
  controller_->ToggleHistory();
  // Closing clears the panel's tab but keeps the panel object, so `panel` can still be used here
  // and is opened again below.
  EXPECT_EQ(panel->tab(), nullptr);
  EXPECT_EQ(
      controller_->pill_widget()->GetWindowBoundsInScreen().CenterPoint().x(),
      centre_before);
  EXPECT_EQ(pill()->history_button()->GetStyle(), ui::ButtonStyle::kDefault);

  // Removing the tab shown in the panel closes the panel.
  controller_->ToggleHistory();
  ASSERT_EQ(panel->tab(), Helper(tab));
  // The only tab goes away while the panel shows it. The panel has to let go of its helper, which
  // is destroyed with the tab.
  tabs()->DetachAndDeleteWebContentsAt(0);
  EXPECT_EQ(panel->tab(), nullptr);
  EXPECT_FALSE(PillShown());
}

TEST_F(CaptionPillControllerTest, PillWindowGrowsWithItsCaption) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->SetDeclaredLanguage("hi");
  controller_->ToggleTranslation();
  // Every pack is ready in the default store, so translation is on at once and no download row
  // changes the pill's height.
  ASSERT_TRUE(Helper(tab)->translation_on());
  Helper(tab)->NotifyCaptionText(true, "namaste");
  const int one_line =
      controller_->pill_widget()->GetWindowBoundsInScreen().height();

  // A translation line under the caption, then a caption too long for one
  // line: the window takes the pill's whole height each time.
  Helper(tab)->NotifyCaptionRendered(true, "", "hello", false);
  EXPECT_GT(controller_->pill_widget()->GetWindowBoundsInScreen().height(),
            one_line);
  EXPECT_EQ(controller_->pill_widget()->GetWindowBoundsInScreen().size(),
            pill()->GetPreferredSize());
  // Four words of 40 letters and three spaces make 163 characters; the spaces give the text places
  // to break.
  Helper(tab)->NotifyCaptionText(
      true, std::string(40, 'a') + " " + std::string(40, 'b') + " " +
                std::string(40, 'c') + " " + std::string(40, 'd'));
  EXPECT_EQ(controller_->pill_widget()->GetWindowBoundsInScreen().size(),
            pill()->GetPreferredSize());
}

// The window's picture holds the caption windows over the page: the pill's
// translucent box blended over it, and the history panel along the right.
TEST_F(CaptionPillControllerTest, WindowPictureShowsThePillAndThePanel) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->history().AddFinal("hello there");
  Helper(tab)->NotifyHistoryChanged();
  Helper(tab)->NotifyCaptionText(true, "hello there");
  controller_->ToggleHistory();
  const views::Widget* panel = controller_->history_panel()->widget();
  ASSERT_TRUE(panel && panel->IsVisible());
  ASSERT_TRUE(PillShown());

  const gfx::Rect window =
      browser_view_->GetWidget()->GetWindowBoundsInScreen();
  const std::unique_ptr<gfx::Canvas> canvas =
      browser_view_->GetWidget()->PaintToCanvas();
  gfx::Rect box = pill()->box()->GetBoundsInScreen();
  // Bounds come in screen coordinates while the canvas starts at the window's corner, so the
  // window's origin is subtracted before a pixel is read.
  box.Offset(-window.x(), -window.y());
  const SkColor page =
      ui::ColorProvider::GetDefault().GetColor(ui::kColorPrimaryBackground);
  // 0xCC121214 over the page, clear of the text (left of the insets).
  const SkColor blended = canvas->GetPixel(box.x() + 4, box.CenterPoint().y());
  // Source-over blending of one channel with alpha 0xCC, or 204 of 255; adding 127 rounds the
  // division. Red 0x12 over a white page gives (18 * 204 + 255 * 51 + 127) / 255 = 65. The checks
  // allow a difference of 2 for the painter's own rounding.
  auto over = [](unsigned src, unsigned dst) {
    return (src * 0xCC + dst * (0xFF - 0xCC) + 127) / 0xFF;
  };
  EXPECT_NEAR(SkColorGetR(blended), over(0x12, SkColorGetR(page)), 2);
  EXPECT_NEAR(SkColorGetB(blended), over(0x14, SkColorGetB(page)), 2);
  // The box is translucent but the page under it is opaque, so the blended pixel has to be opaque
  // too.
  EXPECT_EQ(SkColorGetA(blended), 0xFFu);
  // The page shows through outside the box's rounded corner.
  EXPECT_EQ(canvas->GetPixel(box.x(), box.y()), page);

  gfx::Rect panel_bounds = panel->GetWindowBoundsInScreen();
  panel_bounds.Offset(-window.x(), -window.y());
  // Sampled two pixels in from the left and bottom edges, so that the point lies inside the panel
  // and shows its background.
  EXPECT_EQ(
      canvas->GetPixel(panel_bounds.x() + 2, panel_bounds.bottom() - 2),
      ui::ColorProvider::GetDefault().GetColor(ui::kColorDialogBackground));
  // Its drop shadow darkens the page along its left edge.
  EXPECT_LT(SkColorGetR(canvas->GetPixel(panel_bounds.x() - 2,
                                         panel_bounds.CenterPoint().y())),
            SkColorGetR(page));
}

TEST_F(CaptionPillControllerTest, HistoryPanelFollowsTheCaptionedTab) {
  content::WebContents* first = StartWithCaptionedTab();
  Helper(first)->history().AddFinal("first words");
  Helper(first)->NotifyHistoryChanged();
  controller_->ToggleHistory();
  ASSERT_EQ(controller_->history_panel()->tab(), Helper(first));

  content::WebContents* second = AddTab();
  SetInCall(second, true);
  Helper(second)->history().AddFinal("second words");
  // Switching captions on here switches them off in the first tab, as only one tab captions at a
  // time. The open panel has to move along with the pill and not stay with the first tab's
  // history.
  Helper(second)->SetEnabled(true);
  EXPECT_EQ(controller_->pill_tab(), Helper(second));
  EXPECT_EQ(controller_->history_panel()->tab(), Helper(second));
}

TEST_F(CaptionPillControllerTest, ButtonFollowsMediaActivity) {
  OpenWindow();
  content::WebContents* tab = AddTab();
  StartController();
  EXPECT_FALSE(ButtonShown());

  tab->SetAudible(true);
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(controller_->button_timer_running());
  // The button appears once the tab has been audible for 500 ms: it is still hidden one
  // microsecond earlier and shown at exactly that time. The delay keeps short sounds from flashing
  // it up.
  task_environment_.FastForwardBy(base::Microseconds(499'999));
  EXPECT_FALSE(ButtonShown());
  task_environment_.FastForwardBy(base::Microseconds(1));
  ASSERT_TRUE(ButtonShown());
  const gfx::Rect button =
      controller_->button_widget()->GetWindowBoundsInScreen();
  const gfx::Rect area = ContentsBounds();
  // The button is 30 by 22 pixels and keeps 16 pixels from the right and bottom edges of the
  // contents.
  EXPECT_EQ(button.size(), gfx::Size(30, 22));
  EXPECT_EQ(button.right(), area.right() - 16);
  EXPECT_EQ(button.bottom(), area.bottom() - 16);
  EXPECT_FALSE(controller_->button_widget()->AreScreenshotsAllowed());

  tab->SetAudible(false);
  // Hiding takes longer than showing: the button stays for 3 seconds of silence, again checked to
  // the microsecond, and the timer then stops.
  task_environment_.FastForwardBy(base::Microseconds(2'999'999));
  EXPECT_TRUE(ButtonShown());
  task_environment_.FastForwardBy(base::Microseconds(1));
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(controller_->button_timer_running());

  // A call keeps the button, whatever the audio does; the preference hides it.
  SetInCall(tab, true);
  EXPECT_TRUE(ButtonShown());
  SetShowButton(false);
  EXPECT_FALSE(ButtonShown());
  SetShowButton(true);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(CaptionPillControllerTest, WindowResizeMovesButtonAndPill) {
  StartWithCaptionedTab();
  ASSERT_TRUE(ButtonShown() && PillShown());
  browser_view_->GetWidget()->SetBounds(gfx::Rect(100, 50, 900, 600));
  const gfx::Rect area = ContentsBounds();
  // The contents end at the window's right edge, 100 + 900 = 1000. This confirms that the layout
  // has followed the resize; otherwise the checks below would compare against the old area.
  ASSERT_EQ(area.right(), 1000);
  const gfx::Rect button =
      controller_->button_widget()->GetWindowBoundsInScreen();
  EXPECT_EQ(button.right(), area.right() - 16);
  EXPECT_EQ(button.bottom(), area.bottom() - 16);
  const gfx::Rect pill_bounds =
      controller_->pill_widget()->GetWindowBoundsInScreen();
  EXPECT_EQ(pill_bounds.bottom(), area.bottom() - 72);
  EXPECT_EQ(pill_bounds.x(),
            area.x() + (area.width() - pill_bounds.width()) / 2);
}

TEST_F(CaptionPillControllerTest, CoveringPopupHidesTheButton) {
  StartWithCallTab();
  ASSERT_TRUE(ButtonShown());
  const gfx::Rect button =
      controller_->button_widget()->GetWindowBoundsInScreen();

  // Lives on the stack and is owned by the test, so it is destroyed at the end of the test body,
  // before the fixture closes its parent window.
  views::Widget bubble;
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_BUBBLE);
  params.parent = browser_view_->GetWidget()->GetNativeView();
  // Covers only the button's top left 15 by 15 pixels, as the 20 pixel square starts 5 pixels
  // outside it. A partial overlap is enough to hide the button.
  params.bounds = gfx::Rect(button.x() - 5, button.y() - 5, 20, 20);
  bubble.Init(std::move(params));
  bubble.Show();
  // Called by hand, here and after hiding the bubble, so that the test does not depend on the
  // popup causing an update.
  controller_->UpdateButton();
  EXPECT_FALSE(ButtonShown());
  bubble.Hide();
  controller_->UpdateButton();
  EXPECT_TRUE(ButtonShown());
}

TEST_F(CaptionPillControllerTest, ButtonTogglesCaptions) {
  content::WebContents* tab = StartWithCallTab();
  ASSERT_TRUE(ButtonShown());
  EXPECT_FALSE(Helper(tab)->enabled());

  controller_->OnButtonPressed();
  EXPECT_TRUE(Helper(tab)->enabled());
  EXPECT_TRUE(PillShown());
  EXPECT_FALSE(controller_->pill_widget()->AreScreenshotsAllowed());
  EXPECT_EQ(controller_->button_view()->GetTooltipText(),
            l10n_util::GetStringUTF16(2071));

  // Goes in as a recognition result and not as a bare notification, so the words also land in the
  // tab's history.
  Helper(tab)->OnCaptionResult("hello", true, "");
  EXPECT_FALSE(Helper(tab)->history().empty());
  controller_->OnButtonPressed();
  EXPECT_FALSE(Helper(tab)->enabled());
  // Switching off with the button also empties the history. That matters for the next check,
  // because a tab with history can keep the pill even when its captions are off.
  EXPECT_TRUE(Helper(tab)->history().empty());
  EXPECT_FALSE(PillShown());
  EXPECT_EQ(controller_->button_view()->GetTooltipText(),
            l10n_util::GetStringUTF16(2070));
}

TEST_F(CaptionPillControllerTest, FirstRunAsksBeforeDownloading) {
  CreateStore({});
  content::WebContents* tab = StartWithCallTab();

  controller_->OnButtonPressed();
  EXPECT_FALSE(Helper(tab)->enabled());
  EXPECT_TRUE(controller_->setup_active());
  EXPECT_TRUE(controller_->consent_pending());
  EXPECT_EQ(controller_->pill_tab(), Helper(tab));
  ASSERT_TRUE(PillShown());
  EXPECT_EQ(StatusText(), Message(IDS_WELM_CAPTIONS_CTL_CONSENT));
  EXPECT_TRUE(pill()->decline_button_for_testing()->GetVisible());
  // Nothing may be requested from the network until the user has agreed.
  EXPECT_EQ(url_loader_factory_.NumPending(), 0);
  // The caption box tells the sizes of the built-in packs.
  WelmCaptionBoxView* box = pill()->box();
  // The consent text quotes 88 and 676 MB, while the progress text further down uses the size in
  // the test manifest, 6 MB for the language identification pack.
  EXPECT_EQ(box->top_label_for_testing()->GetText(),
            u"88 MB for language detection and 676 MB for Indian languages");

  // Declining ends the offer.
  controller_->OnDeclineDownload();
  EXPECT_FALSE(controller_->setup_active());
  EXPECT_FALSE(pill()->has_status());
  EXPECT_EQ(url_loader_factory_.NumPending(), 0);

  // Accepting downloads the packs in list order, with progress in megabytes.
  controller_->OnButtonPressed();
  ASSERT_TRUE(controller_->consent_pending());
  // Only language identification, pack 3, is needed while the language is detected automatically.
  // The Indian languages pack is left for later, as the box text says.
  EXPECT_EQ(controller_->setup_packs(), std::vector<int32_t>({3}));
  // While consent is pending, the status action means accept.
  controller_->OnStatusAction();
  EXPECT_FALSE(controller_->consent_pending());
  EXPECT_TRUE(IsDownloading(kLanguageIdPack));
  // Pack 3 has (3 + 1) * 1.5 = 6 MB, none of it received yet.
  EXPECT_EQ(StatusText(), l10n_util::GetStringFUTF16(
                              IDS_WELM_CAPTIONS_CTL_DOWNLOADING, u"0", u"6"));
  EXPECT_TRUE(pill()->progress_bar_for_testing()->GetVisible());
  EXPECT_EQ(box->top_label_for_testing()->GetText(),
            u"Indian languages will need another 676 MB");

  // When every pack is ready, captions switch on by themselves.
  ServePack(kLanguageIdPack);
  EXPECT_FALSE(controller_->setup_active());
  EXPECT_TRUE(Helper(tab)->enabled());
  EXPECT_FALSE(pill()->has_status());
}

TEST_F(CaptionPillControllerTest, DownloadFromSettingsEndsTheConsentRow) {
  CreateStore({});
  StartWithCallTab();
  controller_->OnButtonPressed();
  ASSERT_TRUE(controller_->consent_pending());

  // Starts the download at the store, past the controller, which hears of it only as the store's
  // observer. With the download running there is nothing left to ask, so the consent row gives way
  // to progress while the setup stays active.
  store_->Download(kLanguageIdPack);
  EXPECT_FALSE(controller_->consent_pending());
  EXPECT_TRUE(controller_->setup_active());
  EXPECT_FALSE(pill()->decline_button_for_testing()->GetVisible());
  EXPECT_EQ(StatusText(), l10n_util::GetStringFUTF16(
                              IDS_WELM_CAPTIONS_CTL_DOWNLOADING, u"0", u"6"));

  // A second press of the captions button ends the setup; the download the
  // settings page started goes on.
  controller_->OnButtonPressed();
  EXPECT_FALSE(controller_->setup_active());
  EXPECT_FALSE(PillShown());
  EXPECT_EQ(store_->GetState(kLanguageIdPack), kPackDownloading);
}

TEST_F(CaptionPillControllerTest, FailedPackRetriesEveryPackAndCancelStopsAll) {
  // Language identification is on disk, so no consent is asked; a declared
  // Hindi needs the captions pack too.
  CreateStore({3});
  content::WebContents* tab = StartWithCallTab();
  Helper(tab)->SetDeclaredLanguage("hi");

  controller_->OnButtonPressed();
  EXPECT_FALSE(controller_->consent_pending());
  // The list holds all the packs the setup needs, including pack 3, which is already on disk; its
  // 6 MB therefore count as done in the progress text. The total of 7.5 MB is shown as 7.
  EXPECT_EQ(controller_->setup_packs(), std::vector<int32_t>({3, 0}));
  EXPECT_TRUE(IsDownloading(kCaptionsPack));
  // Pack 3 (6 MB) is ready, pack 0 (1.5 MB) not yet.
  EXPECT_EQ(StatusText(), u"Downloading Hindi captions: 6 of 7 MB");

  FailPack(kCaptionsPack);
  EXPECT_TRUE(controller_->setup_active());
  EXPECT_EQ(StatusText(), l10n_util::GetStringFUTF16(
                              IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_LANGUAGE,
                              Message(IDS_WELM_CAPTIONS_CTL_LANGUAGE_HI)));
  EXPECT_FALSE(pill()->progress_bar_for_testing()->GetVisible());

  // The action retries; the second attempt is cancelled.
  controller_->OnStatusAction();
  EXPECT_TRUE(IsDownloading(kCaptionsPack));
  EXPECT_EQ(store_->GetState(kCaptionsPack), kPackDownloading);
  controller_->OnStatusAction();
  EXPECT_FALSE(controller_->setup_active());
  // Checks only that the download has stopped, not which state a cancelled pack is left in.
  EXPECT_NE(store_->GetState(kCaptionsPack), kPackDownloading);
  EXPECT_FALSE(Helper(tab)->enabled());
  EXPECT_FALSE(PillShown());
}

TEST_F(CaptionPillControllerTest, TranslationWaitsForItsPacks) {
  CreateStore({0, 3});
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->SetDeclaredLanguage("hi");
  ASSERT_EQ(Helper(tab)->language_state().route,
            CallLanguageState::kRouteOwnRecognizer);

  // Toggling translation on with its pack missing switches it on when ready.
  controller_->ToggleTranslation();
  // Translation stays off until pack 1 has arrived. That pack has (1 + 1) * 1.5 = 3 MB, hence "0
  // of 3".
  EXPECT_FALSE(Helper(tab)->translation_on());
  EXPECT_EQ(controller_->setup_packs(), std::vector<int32_t>({1}));
  EXPECT_EQ(StatusText(),
            l10n_util::GetStringFUTF16(
                IDS_WELM_CAPTIONS_CTL_DOWNLOADING_TRANSLATION, u"0", u"3"));
  ServePack(kToEnglishPack);
  EXPECT_TRUE(Helper(tab)->translation_on());
  EXPECT_EQ(pill()->translate_button()->GetStyle(),
            ui::ButtonStyle::kProminent);

  // A new target while translation is on downloads its packs and nothing
  // more is switched.
  controller_->ExecuteCommand(CaptionPillController::kCommandFirstTarget + 2,
                              0);
  EXPECT_EQ(GetCaptionTranslateTo(g_browser_process->local_state(), false),
            "ta");
  // Target index 2 is Tamil. Going from Hindi to Tamil takes both the to-English and the
  // from-English pack, 1 and 2. Pack 1 is already here, so only pack 2 is left to serve.
  EXPECT_EQ(controller_->setup_packs(), std::vector<int32_t>({1, 2}));
  EXPECT_TRUE(controller_->setup_active());
  ServePack(kFromEnglishPack);
  EXPECT_FALSE(controller_->setup_active());
  EXPECT_TRUE(Helper(tab)->translation_on());

  // Switching off needs no packs and takes effect at once.
  controller_->ToggleTranslation();
  EXPECT_FALSE(Helper(tab)->translation_on());
}

TEST_F(CaptionPillControllerTest, LanguageMenuEntries) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->SetDeclaredLanguage("ta");
  controller_->ShowLanguageMenu(pill()->language_button_for_testing());
  ui::SimpleMenuModel* menu = controller_->language_menu();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(controller_->menu_runner()->IsRunning());

  std::vector<int> ids;
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    // Only the radio entries are collected, which leaves out titles and separators.
    if (menu->GetTypeAt(i) == ui::MenuModel::TYPE_RADIO) {
      ids.push_back(menu->GetCommandIdAt(i));
    }
  }
  // Without the operating system's speech only the Indic languages are
  // offered; the script entry of Tamil itself is absent.
  EXPECT_EQ(ids, std::vector<int>(
                     {50, 60, 61, 62, 100, 101, 102, 104, 200, 201, 202, 203}));
  EXPECT_TRUE(controller_->IsCommandIdChecked(61));
  EXPECT_FALSE(controller_->IsCommandIdChecked(50));
  EXPECT_TRUE(controller_->IsCommandIdChecked(100));
  EXPECT_TRUE(controller_->IsCommandIdChecked(200));
  // Tamil is never offered as the translation of Tamil.
  EXPECT_FALSE(controller_->IsCommandIdEnabled(202));
  EXPECT_TRUE(controller_->IsCommandIdEnabled(201));

  // The cases build on each other, so their order matters. Command 102 sets the script to "hi",
  // and the later rows still expect it while the language changes from Bengali to automatic and
  // then to Hindi. Of the ignored ids, 73 lies in the language range and 105 in the script range,
  // both past the entries offered, and 999 is beyond all of them.
  struct Case {
    int command;
    const char* language;
    bool automatic;
    const char* show_in;
  } cases[] = {
      {62, "bn", false, ""},
      {101, "bn", false, "latn"},
      {102, "bn", false, "hi"},
      {50, "", true, "hi"},
      {60, "hi", false, "hi"},
      // Ignored ids.
      {73, "hi", false, "hi"},
      {105, "hi", false, "hi"},
      {999, "hi", false, "hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    controller_->ExecuteCommand(c.command, 0);
    EXPECT_EQ(Helper(tab)->language_state().language, c.language);
    EXPECT_EQ(Helper(tab)->language_state().automatic, c.automatic);
    EXPECT_EQ(GetCaptionShowIn(g_browser_process->local_state(), false),
              c.show_in);
  }
  // Hindi shown in Hindi's own script counts as the own script.
  EXPECT_TRUE(controller_->IsCommandIdChecked(100));
}

TEST_F(CaptionPillControllerTest, CaptionTextReachesTheBox) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->SetDeclaredLanguage("hi");
  WelmCaptionBoxView* box = pill()->box();
  EXPECT_EQ(box->top_label_for_testing()->GetText(),
            Message(IDS_WELM_CAPTIONS_CTL_WAITING));

  Helper(tab)->NotifyCaptionText(true, "one two");
  // An interim result is shown after the final text and does not replace it.
  Helper(tab)->NotifyCaptionText(false, "three");
  EXPECT_EQ(box->top_label_for_testing()->GetText(), u"one two three");

  // With a script chosen from the menu, the line starts again and the rendered
  // text replaces the raw one.
  controller_->ExecuteCommand(CaptionPillController::kCommandFirstShowIn + 1,
                              0);
  EXPECT_EQ(box->top_label_for_testing()->GetText(),
            Message(IDS_WELM_CAPTIONS_CTL_WAITING));
  Helper(tab)->NotifyCaptionText(true, "raw");
  Helper(tab)->NotifyCaptionRendered(true, "ek do", "", false);
  EXPECT_EQ(box->top_label_for_testing()->GetText(), u"ek do");

  // The error notice covers the caption only for a while: the next text removes it, and the
  // earlier final words "ek do" are still in the line, with the interim "teen" after them.
  Helper(tab)->NotifyRecognitionError();
  EXPECT_EQ(box->top_label_for_testing()->GetText(),
            Message(IDS_WELM_CAPTIONS_CTL_RECOGNITION_ERROR));
  Helper(tab)->NotifyCaptionRendered(false, "teen", "", false);
  EXPECT_EQ(box->top_label_for_testing()->GetText(), u"ek do teen");
}

TEST_F(CaptionPillControllerTest, FailedTranslationShowsItsNotice) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->SetDeclaredLanguage("hi");
  controller_->ToggleTranslation();
  ASSERT_TRUE(Helper(tab)->translation_on());
  WelmCaptionBoxView* box = pill()->box();

  Helper(tab)->NotifyCaptionText(true, "namaste");
  // The last argument reports the failure. The notice takes the place of the translation line, and
  // the successful result that follows removes it.
  Helper(tab)->NotifyCaptionRendered(true, "", "", true);
  EXPECT_EQ(box->bottom_label_for_testing()->GetText(),
            Message(IDS_WELM_CAPTIONS_CTL_TRANSLATION_FAILED));
  Helper(tab)->NotifyCaptionRendered(true, "", "hello", false);
  EXPECT_EQ(box->bottom_label_for_testing()->GetText(), u"hello");
}

TEST_F(CaptionPillControllerTest, IndicLanguageWithoutCaptionsPackDownloadsIt) {
  CreateStore({3});
  // Language identification alone is enough to start captions while the language is still open, so
  // they switch on without the captions pack.
  content::WebContents* tab = StartWithCaptionedTab();

  // The recogniser settles on Hindi, whose own models are not here yet.
  Helper(tab)->OnLanguageIdentified("hi", false);
  Helper(tab)->OnLanguageIdentified("hi", true);
  EXPECT_FALSE(Helper(tab)->enabled());
  EXPECT_TRUE(controller_->setup_active());
  EXPECT_EQ(controller_->pill_tab(), Helper(tab));
  ASSERT_TRUE(PillShown());
  EXPECT_TRUE(IsDownloading(kCaptionsPack));

  ServePack(kCaptionsPack);
  // Captions come back by themselves when the pack arrives, since it was the missing pack that
  // switched them off.
  EXPECT_TRUE(Helper(tab)->enabled());
}

TEST_F(CaptionPillControllerTest, NoticeOpensLanguageSettingsOrTheMenu) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->SetDeclaredLanguage("xx");
  views::MdTextButton* anchor = pill()->notice_button_for_testing();
  ASSERT_TRUE(anchor->GetVisible());
  EXPECT_EQ(anchor->GetText(), Message(IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE));
  // For a language that captions do not support, the notice leads to the language menu, where
  // another one can be chosen, and no external URL is opened.
  controller_->OnNoticeClicked(anchor);
  EXPECT_TRUE(controller_->menu_runner() &&
              controller_->menu_runner()->IsRunning());
  EXPECT_EQ(platform_util::GetLastOpenedExternalUrlForTesting(), "");
  // The Language & Region pane's URL must pass the opener's check.
  EXPECT_TRUE(GURL(CaptionPillController::kLanguageSettingsUrl).is_valid());

  // Other languages are named in the application locale.
  Helper(tab)->SetDeclaredLanguage("es");
  EXPECT_EQ(pill()->box()->top_label_for_testing()->GetText(),
            u"Captions for Spanish need the system's speech recognition, "
            u"which isn't available");
  EXPECT_EQ(pill()->language_button_for_testing()->GetText(),
            u"Spanish \u25BE");
}

// Looks at the controller once it has heard that the browser window goes
// away; the BrowserView destroys it afterwards.
class WindowTeardown : public views::WidgetObserver {
 public:
  explicit WindowTeardown(CaptionPillController* controller)
      : controller_(controller) {}
  void OnWidgetDestroying(views::Widget* widget) override {
    // The widget is going away, so the observation has to end before this returns.
    observation.Reset();
    // The panel is expected to be destroyed by now, while the pill's and the button's windows
    // still exist and are only hidden; they go with the controller.
    panel_closed = !controller_->history_panel();
    pill_hidden =
        !controller_->pill_widget()->IsVisible() && !controller_->pill_tab();
    button_hidden = !controller_->button_widget()->IsVisible();
  }
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation{
      this};
  // These start false, so the test also fails if the callback never runs.
  bool panel_closed = false;
  bool pill_hidden = false;
  bool button_hidden = false;

 private:
  raw_ptr<CaptionPillController> controller_;
};

TEST_F(CaptionPillControllerTest, BrowserWindowGoesAway) {
  content::WebContents* tab = StartWithCaptionedTab();
  Helper(tab)->history().AddFinal("words");
  Helper(tab)->NotifyHistoryChanged();
  controller_->ToggleHistory();
  ASSERT_TRUE(controller_->history_panel()->widget());
  ASSERT_TRUE(ButtonShown());
  WindowTeardown teardown(controller_);
  // Observers are told in the order they were added. The controller has watched this widget since
  // the window was made, so it has finished its own clean-up by the time the observer added here
  // looks at it.
  teardown.observation.Observe(browser_view_->GetWidget());
  CloseWindow();
  EXPECT_TRUE(teardown.panel_closed);
  EXPECT_TRUE(teardown.pill_hidden);
  EXPECT_TRUE(teardown.button_hidden);
}

// Only normal windows get a controller.
TEST_F(CaptionPillControllerTest, PopupWindowHasNoController) {
  CreateStore({});
  // Kept in a local and closed by hand below, because the fixture's CloseWindow only knows the
  // window opened by OpenWindow.
  BrowserView* popup = BrowserView::CreateBrowserWindow(
      std::make_unique<Browser>(Browser::CreateParams(
          Browser::TYPE_POPUP, test_browser_.profile(), true)));
  EXPECT_EQ(popup->caption_pill_controller(), nullptr);
  popup->GetWidget()->CloseNow();
}

}  // namespace
}  // namespace welm_captions
