/*
 * Checks layout geometry, the frame view lifecycle, mapping between frames, and DOM moves on small
 * trees built by hand. The tests create a Page, then a LocalFrame whose document receives
 * elements; AddBox() gives an element a box with a fixed rect, so expected positions follow by
 * plain arithmetic. CountingObserver and MoveRecorder turn callbacks into values the tests can
 * compare. Only the lifecycle test needs a task environment, since it waits for a scheduled
 * update.
 */
#include <memory>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "third_party/blink/renderer/core/frame/visual_viewport.h"
#include "third_party/blink/renderer/core/html/html_element.h"
#include "third_party/blink/renderer/core/html/html_frame_owner_element.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/layout_box.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"
#include "third_party/blink/renderer/core/layout/layout_view.h"
#include "third_party/blink/renderer/core/page/page.h"

namespace blink {
namespace {

// Appends a new T to |parent| and gives it a LayoutBox at |rect|, which is relative to the
// parent's box. The tree owns the element and the element owns the box, so the returned pointer
// lasts as long as the element does.
template <typename T>
T* AddBox(ContainerNode& parent, const PhysicalRect& rect) {
  auto* element = parent.AppendChild(std::make_unique<T>(parent.GetDocument()));
  auto box = std::make_unique<LayoutBox>(element);
  box->SetFrameRect(rect);
  element->SetLayoutObject(std::move(box));
  return element;
}

// Each ancestor adds its offset and subtracts its scroll. |outer| lands at y 20 - 100 = -80.
// |inner| lands at x 10 + 30 - 5 = 35 and y 20 + 40 - 100 = -40; the borders of |outer| do not
// shift it, as its rect counts from the border edge.
TEST(BlinkLayoutTest, AbsoluteRectsFollowOffsetsScrollingAndBorders) {
  Page page;
  LocalFrame frame(&page, nullptr, nullptr);
  Document& document = *frame.GetDocument();
  document.GetLayoutView()->SetScrollOffset(PhysicalOffset(0, 100));
  auto* outer =
      AddBox<HTMLDivElement>(document, PhysicalRect(10, 20, 400, 400));
  outer->GetLayoutBox()->SetScrollOffset(PhysicalOffset(5, 0));
  outer->GetLayoutBox()->SetBorders(PhysicalBoxStrut(1, 2, 3, 4));
  auto* inner = AddBox<HTMLDivElement>(*outer, PhysicalRect(30, 40, 50, 60));

  // The box's own scroll offset does not move the box itself.
  EXPECT_EQ(
      outer->GetLayoutBox()->LocalToAbsoluteRect(PhysicalRect(0, 0, 1, 1)),
      PhysicalRect(10, -80, 1, 1));
  EXPECT_EQ(
      inner->GetLayoutBox()->LocalToAbsoluteRect(PhysicalRect(0, 0, 1, 1)),
      PhysicalRect(35, -40, 1, 1));
  // The strut lists top, right, bottom, left. The clip therefore starts at (4, 1) and measures 400
  // - 4 - 2 = 394 by 400 - 1 - 3 = 396.
  EXPECT_EQ(outer->GetLayoutBox()->OverflowClipRect(PhysicalOffset()),
            PhysicalRect(4, 1, 394, 396));
}

// Fits a 160 x 90 picture into a 400 x 300 box. Contain scales by the smaller ratio, 400 / 160 =
// 2.5, and cover by the larger, 300 / 90 = 3.33. None keeps the natural size, centred at (400 -
// 160) / 2 = 120 and (300 - 90) / 2 = 105; scale-down gives the same because the picture already
// fits. Without a natural size the picture fills the box.
TEST(BlinkLayoutTest, VideoPictureFollowsObjectFit) {
  struct Case {
    EObjectFit fit;
    gfx::Size natural;
    PhysicalRect expected;
  } cases[] = {
      {EObjectFit::kFill, {160, 90}, PhysicalRect(0, 0, 400, 300)},
      {EObjectFit::kContain, {160, 90}, PhysicalRect(0, 0, 0, 0)},
      {EObjectFit::kCover, {160, 90}, PhysicalRect(0, 0, 0, 0)},
      {EObjectFit::kNone, {160, 90}, PhysicalRect(120, 105, 160, 90)},
      {EObjectFit::kScaleDown, {160, 90}, PhysicalRect(120, 105, 160, 90)},
      {EObjectFit::kContain, {}, PhysicalRect(0, 0, 400, 300)},
  };
  // Letterboxed: 400 x 225 centred at y 37.5; cropped: 533.33 rounded to 533.
  cases[1].expected = {{LayoutUnit(0), LayoutUnit(37.5)}, {400, 225}};
  // The overflow is split between both sides: (400 - 533.33) / 2 = -66.67.
  cases[2].expected = {{LayoutUnit(-66.6667), LayoutUnit(0)}, {533, 300}};
  Page page;
  LocalFrame frame(&page, nullptr, nullptr);
  for (const Case& c : cases) {
    auto* video = frame.GetDocument()->AppendChild(
        std::make_unique<HTMLVideoElement>(*frame.GetDocument()));
    video->SetNaturalSize(c.natural);
    auto layout = std::make_unique<LayoutVideo>(*video);
    layout->SetFrameRect(PhysicalRect(0, 0, 400, 300));
    layout->SetObjectFit(c.fit);
    const PhysicalRect picture = layout->ReplacedContentRect();
    // The left edge is compared rounded because the cover offset is not a whole fraction of a
    // layout unit. The top edge, 37.5 at its finest, can match exactly.
    EXPECT_EQ(picture.offset.left.Round(), c.expected.offset.left.Round());
    EXPECT_EQ(picture.offset.top, c.expected.offset.top);
    EXPECT_EQ(picture.size, c.expected.size);
  }
}

// Counts both notifications and can unregister itself from inside the second one, which changes
// the view's observer list while the view is notifying. The view arrives const, hence the cast.
class CountingObserver : public LocalFrameView::LifecycleNotificationObserver {
 public:
  void WillStartLifecycleUpdate(const LocalFrameView& view) override {
    ++starts;
  }
  void DidFinishLifecycleUpdate(const LocalFrameView& view) override {
    ++finishes;
    if (unregister_on_finish) {
      const_cast<LocalFrameView&>(view).UnregisterFromLifecycleNotifications(
          this);
    }
  }
  int starts = 0;
  int finishes = 0;
  bool unregister_on_finish = false;
};

TEST(BlinkLifecycleTest, ScheduledUpdatesCoalesceAndObserversMayLeave) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Page page;
  LocalFrame frame(&page, nullptr, nullptr);
  LocalFrameView& view = frame.CreateView(gfx::Size(800, 600));
  CountingObserver staying;
  CountingObserver leaving;
  leaving.unregister_on_finish = true;
  // |leaving| is registered ahead of |staying|, so the test would notice if its departure made the
  // view skip a later observer.
  view.RegisterForLifecycleNotifications(&leaving);
  view.RegisterForLifecycleNotifications(&staying);

  // Two requests before the task runs must produce a single update, so the counts below are 1 and
  // not 2.
  view.ScheduleAnimation();
  view.ScheduleAnimation();
  EXPECT_TRUE(view.animation_scheduled());
  task_environment.RunUntilIdle();
  EXPECT_FALSE(view.animation_scheduled());
  EXPECT_EQ(staying.starts, 1);
  EXPECT_EQ(staying.finishes, 1);
  EXPECT_EQ(leaving.finishes, 1);

  // Runs an update directly, with no task to wait for. |staying| counts it; |leaving| is already
  // gone and stays at 1.
  view.UpdateAllLifecyclePhases();
  EXPECT_EQ(staying.finishes, 2);
  EXPECT_EQ(leaving.finishes, 1);
  // The observers are destroyed before |frame| and its view, so the one still registered has to
  // leave first.
  view.UnregisterFromLifecycleNotifications(&staying);
}

// Maps (1, 1) in the child to the root frame: x is 1 + 50 + 2 = 53, and y is 1 + 60 + 2 - 10 = 53,
// with the border added and the main document's scroll taken off. The page scale of 2 plays no
// part until RootFrameToViewport(), which gives (53 - 10) * 2 = 86 and (53 - 20) * 2 = 66 and
// doubles the size.
TEST(BlinkFrameTest, ChildFrameRectsMapThroughTheOwnerContentBox) {
  Page page;
  page.GetVisualViewport().SetScale(2);
  page.GetVisualViewport().SetLocation(10, 20);
  LocalFrame main(&page, nullptr, nullptr);
  LocalFrameView& main_view = main.CreateView(gfx::Size(800, 600));
  auto* iframe = AddBox<HTMLIFrameElement>(*main.GetDocument(),
                                           PhysicalRect(50, 60, 300, 200));
  iframe->GetLayoutBox()->SetBorders(PhysicalBoxStrut(2, 2, 2, 2));
  main.GetDocument()->GetLayoutView()->SetScrollOffset(PhysicalOffset(0, 10));
  LocalFrame child(&page, &main, iframe);
  // The content box of the iframe: 300 x 200 less a border of 2 on each side.
  LocalFrameView& child_view = child.CreateView(gfx::Size(296, 196));

  EXPECT_EQ(child_view.ParentFrameView(), &main_view);
  EXPECT_EQ(child_view.ConvertToRootFrame(gfx::Rect(1, 1, 10, 10)),
            gfx::Rect(53, 53, 10, 10));
  EXPECT_EQ(main_view.ConvertToRootFrame(gfx::Rect(1, 1, 10, 10)),
            gfx::Rect(1, 1, 10, 10));
  EXPECT_EQ(
      page.GetVisualViewport().RootFrameToViewport(gfx::Rect(53, 53, 10, 10)),
      gfx::Rect(86, 66, 20, 20));
}

// Logs the document it came from at each move, so a test can check both how often it moved and
// from where.
class MoveRecorder : public HTMLElement {
 public:
  MoveRecorder(Document& document, std::vector<Document*>* moves)
      : HTMLElement(document), moves_(moves) {}

 private:
  void DidMoveToNewDocument(Document& old_document) override {
    moves_->push_back(&old_document);
  }
  std::vector<Document*>* const moves_;
};

TEST(BlinkDomTest, SubtreesMoveBetweenDocuments) {
  Page page;
  LocalFrame frame(&page, nullptr, nullptr);
  Document detached;
  std::vector<Document*> moves;
  auto* parent =
      detached.AppendChild(std::make_unique<HTMLDivElement>(detached));
  // The recorder sits below the node that is moved, which shows that the change of document
  // reaches descendants.
  auto* child =
      parent->AppendChild(std::make_unique<MoveRecorder>(detached, &moves));
  // Being connected takes only a place in a document's tree; |detached| has no frame and so no
  // view.
  EXPECT_TRUE(child->isConnected());
  EXPECT_EQ(detached.View(), nullptr);

  // Removal hands the subtree to the caller but leaves its document unchanged, so no move is
  // logged until it is appended elsewhere.
  std::unique_ptr<Node> subtree = detached.RemoveChild(parent);
  EXPECT_FALSE(child->isConnected());
  EXPECT_TRUE(moves.empty());
  frame.GetDocument()->AppendChild(std::move(subtree));
  EXPECT_EQ(moves, std::vector<Document*>{&detached});
  EXPECT_EQ(&child->GetDocument(), frame.GetDocument());
  EXPECT_TRUE(child->isConnected());
}

}  // namespace
}  // namespace blink
