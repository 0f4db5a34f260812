// The road of a video rectangle: a playing video in the renderer, the host of
// its player in the browser, and the tab's call-captions controller.

#include <memory>
#include <optional>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/testing_pref_service.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"
#include "third_party/blink/renderer/core/layout/layout_view.h"
#include "third_party/blink/renderer/core/page/page.h"
#include "url/gurl.h"

namespace welm_captions {
namespace {

const content::MediaPlayerId kPlayer(content::GlobalRenderFrameHostId(4, 1), 9);

class VideoRectToCallCaptionsTest : public testing::Test {
 protected:
  // Puts the caption prefs and the global browser process in place before the profile, the tab and
  // the tab's helpers are constructed.
  VideoRectToCallCaptionsTest() {
    RegisterCaptionPrefs(browser_process_.testing_local_state()->registry());
    g_browser_process = &browser_process_;
    // The command line is one per process, and another test in the same binary may have
    // initialized it already.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    profile_ = std::make_unique<Profile>(dir_.GetPath(), nullptr, nullptr);
    tab_ = std::make_unique<content::WebContents>(
        profile_.get(), GURL("https://meet.example/"));
    content::MediaWebContentsObserver::CreateForWebContents(tab_.get());
    CallCaptionsTabHelper::CreateForWebContents(tab_.get());
    frame_.CreateView(gfx::Size(1280, 720));
  }
  // Takes things down from the user to the used: the tab first, then the speech services, which
  // are looked up by profile and so must go while the profile pointer is still valid, then the
  // profile. The global pointer is cleared before the member it points to is destroyed.
  ~VideoRectToCallCaptionsTest() override {
    tab_.reset();
    speech::ChromeSpeechRecognitionService::DestroyForProfile(profile_.get());
    speech::SpeechRecognitionClientBrowserInterface::DestroyForProfile(
        profile_.get());
    profile_.reset();
    ResetCaptionRunOnlyPrefsForTesting();
    g_browser_process = nullptr;
  }

  // The rectangle of the first player in the tab's media table. The result is std::nullopt both
  // when the table is empty and when that player has no rectangle; kNone is static because a
  // reference to it is returned.
  const std::optional<gfx::Rect>& TableRect() {
    const auto& players = CallCaptionsTabHelper::FromWebContents(tab_.get())
                              ->media_table()
                              .players();
    static const std::optional<gfx::Rect> kNone;
    return players.empty() ? kNone : players.front().video_rect;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingBrowserProcess browser_process_;
  base::ScopedTempDir dir_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<content::WebContents> tab_;
  blink::Page page_;
  // Declared after page_, whose address it takes, so that the frame is destroyed before its page.
  blink::LocalFrame frame_{&page_, nullptr, nullptr};
};

TEST_F(VideoRectToCallCaptionsTest, PlayingVideoPlacesItselfInTheMediaTable) {
  blink::Document& document = *frame_.GetDocument();
  auto* video =
      document.AppendChild(std::make_unique<blink::HTMLVideoElement>(document));
  auto layout = std::make_unique<blink::LayoutVideo>(*video);
  // The box lies wholly inside the 1280x720 view (right edge 740, bottom edge 440), so nothing is
  // clipped and the table should show the same numbers.
  layout->SetFrameRect(blink::PhysicalRect(100, 80, 640, 360));
  video->SetLayoutObject(std::move(layout));
  mojo::PendingRemote<media::mojom::MediaPlayerObserver> remote;
  content::MediaWebContentsObserver::FromWebContents(tab_.get())
      ->OnMediaPlayerAdded(remote.InitWithNewPipeAndPassReceiver(), kPlayer);
  // The remote must be added before playback starts; the first report goes to the observers
  // present when it is sent.
  video->AddMediaPlayerObserver(std::move(remote));

  video->DidPlayerStartPlaying();
  // Runs the scheduled rendering update, the message to the browser and the table's update in one
  // go.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(TableRect(), gfx::Rect(100, 80, 640, 360));

  // Scrolled out of the page, the video is no anchor any more.
  document.GetLayoutView()->SetScrollOffset(blink::PhysicalOffset(0, 2000));
  // The reporter measures at the end of a lifecycle update, so the scroll shows up only after one
  // has run.
  frame_.View()->UpdateAllLifecyclePhases();
  task_environment_.RunUntilIdle();
  // Scrolling by 2000 moves the picture to y from -1920 to -1560, above the viewport. The expected
  // value is an empty rectangle, meaning not visible, which differs from the std::nullopt that
  // TableRect gives for an empty table.
  EXPECT_EQ(TableRect(), gfx::Rect());
}

}  // namespace
}  // namespace welm_captions
