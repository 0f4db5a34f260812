/*
 * Checks the browser end of a media player's observer pipe: messages sent through a mojo remote
 * must come out as events of the tab's WebContentsObservers or as calls of the process-wide
 * rectangle hook. Messages travel asynchronously, so each test runs the task environment until
 * idle before it reads what PlaybackRecorder and RecordingHook collected. The first two tests send
 * the messages by hand; the last one lets a blink video element produce them.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"
#include "third_party/blink/renderer/core/page/page.h"
#include "url/gurl.h"

namespace content {
namespace {

const MediaPlayerId kPlayer(GlobalRenderFrameHostId(3, 7), 2);

class PlaybackRecorder : public WebContentsObserver {
 public:
  explicit PlaybackRecorder(WebContents* tab) : WebContentsObserver(tab) {}

  void MediaStartedPlaying(const MediaPlayerInfo& info,
                           const MediaPlayerId& id) override {
    Add("started", info, id);
  }
  void MediaStoppedPlaying(const MediaPlayerInfo& info,
                           const MediaPlayerId& id,
                           MediaStoppedReason reason) override {
    Add("stopped", info, id);
  }
  // Mute events carry no player id in the recorded text, unlike the events that go through Add.
  void MediaMutedStatusChanged(const MediaPlayerId& id, bool muted) override {
    events.push_back(muted ? "muted" : "unmuted");
  }
  void MediaMetadataChanged(const MediaPlayerInfo& info,
                            const MediaPlayerId& id) override {
    Add("metadata", info, id);
  }
  void MediaDestroyed(const MediaPlayerId& id) override {
    events.push_back(id == kPlayer ? "destroyed" : "destroyed other");
  }

  std::vector<std::string> events;

 private:
  // Builds one string per event with the parts in a fixed order, so that a test can compare whole
  // lists: a player with both tracks gives "started video audio", one without known tracks just
  // "started", and an id other than kPlayer appends " other".
  void Add(const char* what,
           const MediaPlayerInfo& info,
           const MediaPlayerId& id) {
    events.push_back(std::string(what) + (info.has_video ? " video" : "") +
                     (info.has_audio ? " audio" : "") +
                     (id == kPlayer ? "" : " other"));
  }
};

struct HookCall {
  WebContents* tab;
  MediaPlayerId player;
  std::optional<gfx::Rect> rect;
};

class RecordingHook : public MediaWebContentsObserver::WelmVideoRectHook {
 public:
  explicit RecordingHook(std::vector<HookCall>* calls) : calls_(calls) {}
  void OnVideoRect(WebContents* web_contents,
                   const MediaPlayerId& player,
                   const std::optional<gfx::Rect>& rect) override {
    calls_->push_back({web_contents, player, rect});
  }

 private:
  // The list belongs to the test, because the hook itself is moved into the static slot and the
  // test keeps no pointer to it.
  std::vector<HookCall>* const calls_;
};

class MediaPlayerObserverHostTest : public testing::Test {
 protected:
  MediaPlayerObserverHostTest() {
    // The hook sits in a function-local static that outlives a test. It is cleared before and
    // after each one, otherwise a RecordingHook from an earlier test would write into a vector
    // that no longer exists.
    MediaWebContentsObserver::ResetWelmVideoRectHookForTesting();
    MediaWebContentsObserver::CreateForWebContents(&tab_);
  }
  ~MediaPlayerObserverHostTest() override {
    MediaWebContentsObserver::ResetWelmVideoRectHookForTesting();
  }

  MediaWebContentsObserver& media_observer() {
    return *MediaWebContentsObserver::FromWebContents(&tab_);
  }

  // Declared before the tab, so it is there when the tab is built and is destroyed after it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  WebContents tab_{nullptr, GURL("https://call.example/")};
};

TEST_F(MediaPlayerObserverHostTest, PlayerReportsReachTheTabsObservers) {
  PlaybackRecorder recorder(&tab_);
  mojo::Remote<media::mojom::MediaPlayerObserver> player;
  // Binds `player` to a new pipe and gives the receiving end to the host that reports under
  // kPlayer.
  media_observer().OnMediaPlayerAdded(player.BindNewPipeAndPassReceiver(),
                                      kPlayer);
  player->OnMediaMetadataChanged(/*has_audio=*/true, /*has_video=*/true);
  player->OnMediaPlaying();
  player->OnMutedStatusChanged(true);
  player->OnMediaPaused(/*stream_ended=*/false);
  // A second pause in a row must add no event: the expected list has a single "stopped" between
  // the two "started".
  player->OnMediaPaused(/*stream_ended=*/false);
  player->OnMediaPlaying();
  task_environment_.RunUntilIdle();
  // Closing the pipe while the player is still playing has to end the playback first, hence the
  // last "stopped" before "destroyed".
  player.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{
                "metadata video audio", "started video audio", "muted",
                "stopped video audio", "started video audio",
                "stopped video audio", "destroyed"}));
  EXPECT_EQ(media_observer().player_count(), 0u);
}

TEST_F(MediaPlayerObserverHostTest, VideoRectanglesGoToTheHookWithThePlayer) {
  std::vector<HookCall> calls;
  mojo::Remote<media::mojom::MediaPlayerObserver> player;
  media_observer().OnMediaPlayerAdded(player.BindNewPipeAndPassReceiver(),
                                      kPlayer);
  // Without the hook the rectangle is dropped.
  player->OnVideoRectChanged(gfx::Rect(1, 2, 3, 4));
  // Delivers the first rectangle while no hook is set. Without this run the message would still be
  // queued when the hook arrives, and three calls would be counted instead of two.
  task_environment_.RunUntilIdle();

  MediaWebContentsObserver::SetWelmVideoRectHook(
      std::make_unique<RecordingHook>(&calls));
  player->OnVideoRectChanged(gfx::Rect(1, 2, 3, 4));
  // An absent rectangle is a message of its own and must reach the hook as std::nullopt, not be
  // swallowed.
  player->OnVideoRectChanged(std::nullopt);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].tab, &tab_);
  EXPECT_EQ(calls[0].player, kPlayer);
  EXPECT_EQ(calls[0].rect, gfx::Rect(1, 2, 3, 4));
  EXPECT_EQ(calls[1].rect, std::nullopt);
}

// A playing video in the renderer, its rectangle arriving in the browser.
TEST_F(MediaPlayerObserverHostTest, RendererVideoRectangleArrives) {
  std::vector<HookCall> calls;
  MediaWebContentsObserver::SetWelmVideoRectHook(
      std::make_unique<RecordingHook>(&calls));
  PlaybackRecorder recorder(&tab_);
  blink::Page page;
  // With two device pixels per DIP, the layout box (100, 100, 200, 100) is expected as (50, 50,
  // 100, 50).
  page.GetChromeClient().SetDeviceScaleFactor(2);
  blink::LocalFrame frame(&page, nullptr, nullptr);
  frame.CreateView(gfx::Size(1600, 1200));
  blink::Document& document = *frame.GetDocument();
  auto* video =
      document.AppendChild(std::make_unique<blink::HTMLVideoElement>(document));
  auto layout = std::make_unique<blink::LayoutVideo>(*video);
  layout->SetFrameRect(blink::PhysicalRect(100, 100, 200, 100));
  video->SetLayoutObject(std::move(layout));
  mojo::PendingRemote<media::mojom::MediaPlayerObserver> remote;
  media_observer().OnMediaPlayerAdded(remote.InitWithNewPipeAndPassReceiver(),
                                      kPlayer);
  // The observer has to be in place before playback starts, since a rectangle goes only to the
  // remotes registered at the moment it is sent.
  video->AddMediaPlayerObserver(std::move(remote));

  video->DidPlayerStartPlaying();
  // One run covers the whole way: the scheduled rendering update that measures the video, then the
  // delivery through the pipe.
  task_environment_.RunUntilIdle();
  // No metadata message was sent, so the event names no tracks.
  EXPECT_EQ(recorder.events, std::vector<std::string>{"started"});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].player, kPlayer);
  EXPECT_EQ(calls[0].rect, gfx::Rect(50, 50, 100, 50));
}

}  // namespace
}  // namespace content
