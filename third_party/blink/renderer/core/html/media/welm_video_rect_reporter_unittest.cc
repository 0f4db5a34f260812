/*
 * Drives WelmVideoRectReporter through a real HTMLVideoElement and checks the rectangles that come
 * out of the element's observer pipe. Frames, boxes and scroll offsets are set by hand, so each
 * expected rectangle can be worked out from the numbers in the test. The usual course is to add a
 * video with a RectRecorder, start playback, run the update that attaching schedules, and compare
 * what Take returns. Since Take empties the recorder, each comparison covers only the reports
 * since the previous one, and unwanted extra reports fail it too.
 */
#include "third_party/blink/renderer/core/html/media/welm_video_rect_reporter.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "media/mojo/mojom/media_player.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/frame_owner.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "third_party/blink/renderer/core/frame/remote_frame.h"
#include "third_party/blink/renderer/core/html/html_element.h"
#include "third_party/blink/renderer/core/html/html_frame_owner_element.h"
#include "third_party/blink/renderer/core/html/media/html_audio_element.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"
#include "third_party/blink/renderer/core/layout/layout_view.h"
#include "third_party/blink/renderer/core/page/page.h"

namespace blink {
namespace {

using Rects = std::vector<std::optional<gfx::Rect>>;

// The browser end of one player's observer pipe, as far as rectangles go.
class RectRecorder : public media::mojom::MediaPlayerObserver {
 public:
  // Counted so that a test expecting no rectangles can still see that the pipe delivers.
  void OnMediaPlaying() override { ++playing; }
  void OnMediaPaused(bool stream_ended) override {}
  void OnMutedStatusChanged(bool muted) override {}
  void OnMediaMetadataChanged(bool has_audio, bool has_video) override {}
  void OnVideoRectChanged(const std::optional<gfx::Rect>& rect) override {
    rects.push_back(rect);
  }

  // The rectangles received since the last call.
  Rects Take() { return std::exchange(rects, {}); }

  int playing = 0;
  Rects rects;
  // Last member, hence destroyed first: no message can arrive once `rects` is gone.
  mojo::Receiver<media::mojom::MediaPlayerObserver> receiver{this};
};

// Appends an element of type T with a plain LayoutBox at `rect`. The parent owns the element; the
// returned pointer is only borrowed.
template <typename T>
T* AddBox(ContainerNode& parent, const PhysicalRect& rect) {
  auto* element = parent.AppendChild(std::make_unique<T>(parent.GetDocument()));
  auto box = std::make_unique<LayoutBox>(element);
  box->SetFrameRect(rect);
  element->SetLayoutObject(std::move(box));
  return element;
}

class WelmVideoRectReporterTest : public testing::Test {
 protected:
  WelmVideoRectReporterTest() { main_.CreateView(gfx::Size(800, 600)); }

  Document& document() { return *main_.GetDocument(); }
  LocalFrameView& view() { return *main_.View(); }

  // A video of natural size `natural` whose layout box is `rect`, its picture
  // filling the box.
  HTMLVideoElement* AddVideo(ContainerNode& parent,
                             const PhysicalRect& rect,
                             RectRecorder& recorder,
                             gfx::Size natural = gfx::Size()) {
    auto* video = parent.AppendChild(
        std::make_unique<HTMLVideoElement>(parent.GetDocument()));
    video->SetNaturalSize(natural);
    auto layout = std::make_unique<LayoutVideo>(*video);
    layout->SetFrameRect(rect);
    layout->SetObjectFit(EObjectFit::kFill);
    video->SetLayoutObject(std::move(layout));
    // A receiver can be bound to one pipe at a time, so each video needs a recorder of its own.
    video->AddMediaPlayerObserver(recorder.receiver.BindNewPipeAndPassRemote());
    return video;
  }

  // Runs the scheduled update and delivers what it sent.
  void RunUntilIdle() { task_environment_.RunUntilIdle(); }
  // Runs the lifecycle at once, without waiting for a scheduled animation, and then delivers the
  // messages it caused.
  void Update(LocalFrameView& frame_view) {
    frame_view.UpdateAllLifecyclePhases();
    RunUntilIdle();
  }
  void Update() { Update(view()); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Page page_;
  LocalFrame main_{&page_, nullptr, nullptr};
};

TEST_F(WelmVideoRectReporterTest, PlayingReportsAtTheNextUpdateAndOnlyChanges) {
  RectRecorder recorder;
  HTMLVideoElement* video =
      AddVideo(document(), PhysicalRect(100, 50, 320, 180), recorder);
  // The reporter is created by the first start of playback, not with the element.
  EXPECT_EQ(video->video_rect_reporter(), nullptr);

  video->DidPlayerStartPlaying();
  WelmVideoRectReporter* reporter = video->video_rect_reporter();
  ASSERT_NE(reporter, nullptr);
  EXPECT_TRUE(reporter->attached());
  // The location recorded by the view shows that the pending update was requested by Attach.
  EXPECT_STREQ(view().animation_location().function_name(), "Attach");
  RunUntilIdle();
  EXPECT_EQ(recorder.playing, 1);
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(100, 50, 320, 180)});

  // A still video costs no messages; a second start keeps the reporter.
  Update();
  video->DidPlayerStartPlaying();
  Update();
  // Starting again must reuse the same object and keep its last report; a fresh one would send the
  // unchanged rectangle again.
  EXPECT_EQ(video->video_rect_reporter(), reporter);
  EXPECT_TRUE(recorder.Take().empty());

  video->GetLayoutBox()->SetFrameRect(PhysicalRect(100, 60, 320, 180));
  Update();
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(100, 60, 320, 180)});
}

TEST_F(WelmVideoRectReporterTest, ScrolledOutOfViewReportsEmptyOnce) {
  RectRecorder recorder;
  HTMLVideoElement* video =
      AddVideo(document(), PhysicalRect(0, 100, 320, 180), recorder);
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  // Discards the first report, leaving only what scrolling causes for the checks below.
  recorder.Take();

  document().GetLayoutView()->SetScrollOffset(PhysicalOffset(0, 200));
  Update();
  // Scrolling by 200 puts the top at 100 - 200 = -100 and the bottom at 80, so the lower 80 pixels
  // remain visible.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(0, 0, 320, 80)});
  document().GetLayoutView()->SetScrollOffset(PhysicalOffset(0, 1000));
  Update();
  document().GetLayoutView()->SetScrollOffset(PhysicalOffset(0, 2000));
  Update();
  // At both offsets the video is out of view. The two results are the same empty rectangle, so
  // only the first is sent.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect()});

  document().GetLayoutView()->SetScrollOffset(PhysicalOffset());
  Update();
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(0, 100, 320, 180)});
}

// Geometry of one visible video, each case changing one thing of the page.
TEST_F(WelmVideoRectReporterTest, VisiblePartOfThePictureInDips) {
  // `setup` runs after the video is added and before playback starts, so the first report already
  // reflects the change. `expected` is compared with that single report.
  struct Case {
    const char* name;
    std::function<void(Page&, LocalFrame&, HTMLVideoElement&)> setup;
    std::optional<gfx::Rect> expected;
  } cases[] = {
      {"plain", [](auto&, auto&, auto&) {}, gfx::Rect(40, 20, 200, 100)},
      {"scale 2 halves the device pixels",
       [](Page& page, auto&, auto&) {
         page.GetChromeClient().SetDeviceScaleFactor(2);
       },
       gfx::Rect(20, 10, 100, 50)},
      {"odd pixels round outwards",
       [](Page& page, auto&, auto& video) {
         page.GetChromeClient().SetDeviceScaleFactor(2);
         // Left is 41 / 2 = 20.5, rounded down to 20, and right is 242 / 2 = 121, so the width is
         // 101. Vertically 10.5 becomes 10 and the bottom is 61, a height of 51.
         video.GetLayoutBox()->SetFrameRect(PhysicalRect(41, 21, 201, 101));
       },
       gfx::Rect(20, 10, 101, 51)},
      {"clipped by the frame's right edge",
       [](auto&, auto&, auto& video) {
         // The box would reach x 900, but the frame ends at 800, leaving a width of 100.
         video.GetLayoutBox()->SetFrameRect(PhysicalRect(700, 20, 200, 100));
       },
       gfx::Rect(700, 20, 100, 100)},
      {"pinch zoom",
       [](Page& page, auto&, auto&) {
         // Positions are taken relative to the viewport's location and then scaled: (40 - 20) * 2
         // = 40 and (20 - 10) * 2 = 20, with both sizes doubled.
         page.GetVisualViewport().SetScale(2);
         page.GetVisualViewport().SetLocation(20, 10);
       },
       gfx::Rect(40, 20, 400, 200)},
      {"letterboxed picture",
       [](auto&, auto&, auto& video) {
         // A 160x90 picture fits a 400x300 box at 400x225, centred at y 37.5. Rounding outwards
         // gives 37 to 263, a height of 226.
         video.SetNaturalSize(gfx::Size(160, 90));
         static_cast<LayoutVideo*>(video.GetLayoutObject())
             ->SetObjectFit(EObjectFit::kContain);
         video.GetLayoutBox()->SetFrameRect(PhysicalRect(0, 0, 400, 300));
       },
       gfx::Rect(0, 37, 400, 226)},
      {"picture inside border and padding",
       [](auto&, auto&, auto& video) {
         // Border and padding take 1 + 4 = 5 pixels from each side, moving the origin to (45, 25)
         // and shrinking both sizes by 10.
         video.GetLayoutBox()->SetBorders(PhysicalBoxStrut(1, 1, 1, 1));
         video.GetLayoutBox()->SetPadding(PhysicalBoxStrut(4, 4, 4, 4));
       },
       gfx::Rect(45, 25, 190, 90)},
      {"no video layout",
       [](auto&, auto&, auto& video) {
         // The same geometry in a plain box: the element takes up space but shows no picture, so
         // the result is empty.
         auto box = std::make_unique<LayoutBox>(&video);
         box->SetFrameRect(PhysicalRect(40, 20, 200, 100));
         video.SetLayoutObject(std::move(box));
       },
       gfx::Rect()},
      {"no layout at all",
       [](auto&, auto&, auto& video) { video.SetLayoutObject(nullptr); },
       gfx::Rect()},
      {"sizes below float noise read as 0",
       [](Page& page, auto&, auto&) {
         // 200 / 1e9 is 2e-7, below the threshold of 8 float epsilons (about 9.5e-7). Without that
         // threshold rounding outwards would give a size of 1.
         page.GetChromeClient().SetDeviceScaleFactor(1e9f);
       },
       gfx::Rect(0, 0, 0, 0)},
      {"positions past the int range saturate",
       [](Page& page, auto&, auto&) {
         // 40 / 1e-9 is 4e10, past the int range. Near and far edges clamp to the same maximum, so
         // the sizes come out as 0.
         page.GetChromeClient().SetDeviceScaleFactor(1e-9f);
       },
       gfx::Rect(std::numeric_limits<int>::max(),
                 std::numeric_limits<int>::max(), 0, 0)},
      {"no scale",
       [](Page& page, auto&, auto&) {
         // Nothing can be divided by a scale of 0, so the position is unknown rather than empty.
         page.GetChromeClient().SetDeviceScaleFactor(0);
       },
       std::nullopt},
      {"frame detached from its page",
       [](auto&, LocalFrame& frame, auto&) { frame.Detach(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is shared by all cases, so what an earlier one changed is set back first. The
    // detached frame is not restored, which is why that case has to stay last.
    page_.GetChromeClient().SetDeviceScaleFactor(1);
    page_.GetVisualViewport().SetScale(1);
    page_.GetVisualViewport().SetLocation(0, 0);
    RectRecorder recorder;
    HTMLVideoElement* video =
        AddVideo(document(), PhysicalRect(40, 20, 200, 100), recorder);
    c.setup(page_, main_, *video);
    video->DidPlayerStartPlaying();
    RunUntilIdle();
    EXPECT_EQ(recorder.Take(), Rects{c.expected});
    // The returned owner is dropped, which destroys the video while its recorder still exists and
    // leaves the document empty for the next case.
    document().RemoveChild(video);
  }
}

TEST_F(WelmVideoRectReporterTest,
       AncestorWithHiddenOverflowShowsTheVisibleHalf) {
  RectRecorder recorder;
  auto* clip = AddBox<HTMLDivElement>(document(), PhysicalRect(0, 0, 300, 200));
  clip->GetLayoutBox()->SetClipsOverflow(true);
  // The video's direct parent does not clip and is wider than the clipping box, so the clip has to
  // be found further up the ancestors.
  auto* inner = AddBox<HTMLDivElement>(*clip, PhysicalRect(0, 0, 600, 200));
  HTMLVideoElement* video =
      AddVideo(*inner, PhysicalRect(200, 0, 200, 100), recorder);
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  // The picture spans x 200 to 400 and the clip ends at 300.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(200, 0, 100, 100)});

  // Scrolled inside its clip, the picture moves with the scroll.
  clip->GetLayoutBox()->SetScrollOffset(PhysicalOffset(250, 0));
  Update();
  // A scroll of 250 moves the picture to x from -50 to 150, and the clip cuts off the part left of
  // 0.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(0, 0, 150, 100)});
}

TEST_F(WelmVideoRectReporterTest, VideoInAnIframeIsClippedByItsOwners) {
  auto* clip = AddBox<HTMLDivElement>(document(), PhysicalRect(0, 0, 800, 600));
  auto* iframe =
      AddBox<HTMLIFrameElement>(*clip, PhysicalRect(50, 50, 304, 204));
  // Borders of 2 leave a content box of 300x200 at (52, 52), the same size as the child's view.
  iframe->GetLayoutBox()->SetBorders(PhysicalBoxStrut(2, 2, 2, 2));
  LocalFrame child(&page_, &main_, iframe);
  LocalFrameView& child_view = child.CreateView(gfx::Size(300, 200));
  RectRecorder recorder;
  HTMLVideoElement* video = AddVideo(
      *child.GetDocument(), PhysicalRect(250, 150, 200, 100), recorder);
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  // The child's view cuts the video to 50x50 at (250, 150); adding the content offset of 52 gives
  // (302, 202).
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(302, 202, 50, 50)});

  // The parent frame clips the iframe away.
  clip->GetLayoutBox()->SetFrameRect(PhysicalRect(0, 0, 250, 250));
  clip->GetLayoutBox()->SetClipsOverflow(true);
  // The reporter is registered with the child's view, so that is the view to update, although the
  // change was made in the parent frame.
  Update(child_view);
  // The parent now shows nothing right of x 250, while the picture begins at 302.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect()});

  // An owner without a box is passed over.
  clip->GetLayoutBox()->SetClipsOverflow(false);
  iframe->SetLayoutObject(nullptr);
  Update(child_view);
  // Without a box the iframe contributes neither an offset nor a clip, so the rectangle keeps the
  // child's own coordinates.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(250, 150, 50, 50)});
}

TEST_F(WelmVideoRectReporterTest,
       VideoUnderAFrameOfAnotherProcessIsUnknownOnce) {
  // The child's parent is remote, which makes the child the topmost local frame with a parent
  // still above it.
  RemoteFrame remote(&page_, nullptr, nullptr);
  RemoteFrameOwner owner;
  LocalFrame child(&page_, &remote, &owner);
  LocalFrameView& child_view = child.CreateView(gfx::Size(300, 200));
  RectRecorder recorder;
  HTMLVideoElement* video =
      AddVideo(*child.GetDocument(), PhysicalRect(0, 0, 100, 50), recorder);
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  Update(child_view);
  // Two updates ran, yet one report is expected: an unknown position is remembered like any other
  // result.
  EXPECT_EQ(recorder.Take(), Rects{std::nullopt});
}

TEST_F(WelmVideoRectReporterTest, MovingToAnotherDocumentDetaches) {
  LocalFrame other(&page_, nullptr, nullptr);
  LocalFrameView& other_view = other.CreateView(gfx::Size(800, 600));
  RectRecorder recorder;
  HTMLVideoElement* video =
      AddVideo(document(), PhysicalRect(10, 10, 100, 50), recorder);
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(10, 10, 100, 50)});

  // RemoveChild hands over ownership and AppendChild takes it, so the raw `video` pointer stays
  // valid throughout.
  other.GetDocument()->AppendChild(document().RemoveChild(video));
  // The move itself detaches, before any update has run.
  EXPECT_FALSE(video->video_rect_reporter()->attached());
  Update();
  Update(other_view);
  // Neither view may cause a report: the old registration is gone, and the new document gets one
  // only when playback starts again.
  EXPECT_TRUE(recorder.Take().empty());

  // Back home, the same rectangle is reported again: attaching starts over.
  document().AppendChild(other.GetDocument()->RemoveChild(video));
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(10, 10, 100, 50)});
}

TEST_F(WelmVideoRectReporterTest, RemovedVideoIsEmptyAndTeardownDetaches) {
  RectRecorder recorder;
  HTMLVideoElement* video =
      AddVideo(document(), PhysicalRect(10, 10, 100, 50), recorder);
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  recorder.Take();

  // Held here so that the video outlives its removal and can still report.
  std::unique_ptr<Node> removed = document().RemoveChild(video);
  Update();
  // Removal alone does not detach. The next update of the document it came from finds the element
  // disconnected and reports it as not visible.
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect()});
  // Destroying the element must unregister the reporter, or the update below would call into a
  // dead object.
  removed.reset();
  Update();
  EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(WelmVideoRectReporterTest, NoFrameViewWaitsForTheNextStart) {
  // Without a view there is nothing to register with, so the start creates the reporter but leaves
  // it detached.
  main_.SetView(nullptr);
  RectRecorder recorder;
  HTMLVideoElement* video =
      AddVideo(document(), PhysicalRect(10, 10, 100, 50), recorder);
  video->DidPlayerStartPlaying();
  EXPECT_FALSE(video->video_rect_reporter()->attached());

  main_.CreateView(gfx::Size(800, 600));
  Update();
  // A view created later does not know the reporter, and nothing retries by itself; only the next
  // start attaches it.
  EXPECT_TRUE(recorder.Take().empty());
  video->DidPlayerStartPlaying();
  RunUntilIdle();
  EXPECT_EQ(recorder.Take(), Rects{gfx::Rect(10, 10, 100, 50)});
}

TEST_F(WelmVideoRectReporterTest, AudioNeverReports) {
  RectRecorder recorder;
  auto* audio =
      document().AppendChild(std::make_unique<HTMLAudioElement>(document()));
  audio->AddMediaPlayerObserver(recorder.receiver.BindNewPipeAndPassRemote());
  audio->DidPlayerStartPlaying();
  RunUntilIdle();
  Update();
  // The playing message did arrive, so the absence of rectangles is not due to a dead pipe.
  EXPECT_EQ(recorder.playing, 1);
  EXPECT_TRUE(recorder.Take().empty());
  EXPECT_FALSE(view().animation_scheduled());
}

}  // namespace
}  // namespace blink
