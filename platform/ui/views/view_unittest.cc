/*
 * Builds small view trees and widgets, drives them with layout calls, synthetic mouse events and
 * closes, and checks the resulting bounds, counters and logs. TestView and the two recording
 * observers gather the evidence, in part in a vector that belongs to the test body and must
 * outlive its writers. Tests of posted layout or closing create a TaskEnvironment first, because
 * the widget then finds a current task runner and defers that work until RunUntilIdle.
 */
#include "ui/views/view.h"

#include <memory>
#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/events/event.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/layout/fill_layout.h"
#include "ui/views/view_utils.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_observer.h"

namespace views {
namespace {

// A view with a fixed preferred size that records what happens to it.
class TestView : public View {
  METADATA_HEADER(TestView, View)

 public:
  // The log is borrowed and may be null. When given, it must outlive the view, which still writes
  // to it when the widget is torn down.
  explicit TestView(gfx::Size preferred = gfx::Size(),
                    std::vector<std::string>* log = nullptr,
                    std::string name = "")
      : preferred_(preferred), log_(log), name_(std::move(name)) {}

  void set_preferred(gfx::Size size) {
    preferred_ = size;
    PreferredSizeChanged();
  }
  void set_handles_press(bool handles) { handles_press_ = handles; }
  int layouts() const { return layouts_; }
  const std::vector<gfx::Point>& presses() const { return presses_; }
  const std::vector<gfx::Point>& drags() const { return drags_; }

  void Layout(PassKey) override {
    ++layouts_;
    LayoutSuperclass<View>(this);
  }
  // Records the press even when declining it, so a test sees both the view that passed and the
  // ancestor that took it.
  bool OnMousePressed(const ui::MouseEvent& event) override {
    presses_.push_back(event.location());
    return handles_press_;
  }
  bool OnMouseDragged(const ui::MouseEvent& event) override {
    drags_.push_back(event.location());
    return true;
  }

 protected:
  // With a layout manager the size comes from the View implementation; otherwise the fixed size is
  // returned whatever space is available.
  gfx::Size CalculatePreferredSize(const SizeBounds& available) const override {
    return GetLayoutManager() ? View::CalculatePreferredSize(available)
                              : preferred_;
  }
  void AddedToWidget() override { Log("added:"); }
  void RemovedFromWidget() override { Log("removed:"); }

 private:
  void Log(const std::string& what) {
    if (log_) {
      log_->push_back(what + name_);
    }
  }

  gfx::Size preferred_;
  std::vector<std::string>* log_;
  std::string name_;
  bool handles_press_ = false;
  int layouts_ = 0;
  std::vector<gfx::Point> presses_;
  std::vector<gfx::Point> drags_;
};

BEGIN_METADATA(TestView)
END_METADATA

class DerivedTestView : public TestView {
  METADATA_HEADER(DerivedTestView, TestView)
};

BEGIN_METADATA(DerivedTestView)
END_METADATA

std::unique_ptr<Widget> MakeWidget(const gfx::Rect& bounds,
                                   gfx::NativeView parent = nullptr,
                                   bool child = false) {
  auto widget = std::make_unique<Widget>();
  // The returned unique_ptr needs CLIENT_OWNS_WIDGET: with NATIVE_WIDGET_OWNS_WIDGET the widget
  // deletes itself on closing, and the pointer would delete it a second time.
  Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                            Widget::InitParams::TYPE_WINDOW);
  params.bounds = bounds;
  params.parent = parent;
  params.child = child;
  widget->Init(std::move(params));
  return widget;
}

// The point is in the widget's coordinates, which is what OnMouseEvent takes before converting it
// for each view.
ui::MouseEvent Mouse(ui::EventType type, int x, int y) {
  return ui::MouseEvent(type, gfx::PointF(x, y), gfx::PointF(x, y),
                        ui::EventTimeForNow(), ui::EF_LEFT_MOUSE_BUTTON,
                        ui::EF_LEFT_MOUSE_BUTTON);
}

// Border and layout insets add up, so the content starts at x = 2 + 3 = 5 and y = 2 + 1 = 3. The
// hidden child takes neither height nor spacing, which puts the second visible one at 3 + 10 + 4 =
// 17.
TEST(BoxLayoutTest, ColumnPlacesVisibleChildrenInsideInsets) {
  View host;
  host.SetBorder(CreateEmptyBorder(gfx::Insets(2)));
  auto* layout = host.SetLayoutManager(std::make_unique<BoxLayout>(
      BoxLayout::Orientation::kVertical, gfx::Insets::TLBR(1, 3, 5, 7), 4));
  auto* a = host.AddChildView(std::make_unique<TestView>(gfx::Size(20, 10)));
  auto* hidden =
      host.AddChildView(std::make_unique<TestView>(gfx::Size(90, 90)));
  auto* b = host.AddChildView(std::make_unique<TestView>(gfx::Size(40, 6)));
  hidden->SetVisible(false);

  // Width: widest child + insets; height: children + one spacing + insets.
  EXPECT_EQ(host.GetPreferredSize(),
            gfx::Size(40 + 4 + 10, 10 + 4 + 6 + 4 + 6));

  host.SetBounds(0, 0, 100, 60);
  EXPECT_EQ(a->bounds(), gfx::Rect(5, 3, 100 - 4 - 10, 10));
  EXPECT_EQ(b->bounds(), gfx::Rect(5, 17, 86, 6));

  layout->SetCrossAxisAlignment(BoxLayout::CrossAxisAlignment::kCenter);
  layout->SetMainAxisAlignment(BoxLayout::MainAxisAlignment::kEnd);
  // The host has no widget to schedule a layout and its size stays the same, so the new alignments
  // need an explicit pass. The children use 10 + 4 + 6 = 20 of the 50, so they start at 33 and 47.
  host.DeprecatedLayoutImmediately();
  // 86 wide content area from x=5; content height 60-4-6=50 from y=3.
  EXPECT_EQ(a->bounds(), gfx::Rect(5 + (86 - 20) / 2, 3 + 50 - 20, 20, 10));
  EXPECT_EQ(b->bounds(), gfx::Rect(5 + (86 - 40) / 2, 3 + 50 - 6, 40, 6));
}

// The flex views alone absorb the difference from the preferred total of 50; the fixed one keeps
// its 30 even in a host 20 wide. At 44 they lose 2 and 4. At 20 their shares of the missing 30 are
// 10 and 20, which would leave 0 and -10, and the latter is clamped to 0.
TEST(BoxLayoutTest, FlexSharesLeftOverAndMissingSpace) {
  View host;
  auto* layout = host.SetLayoutManager(
      std::make_unique<BoxLayout>(BoxLayout::Orientation::kHorizontal));
  auto* fixed = host.AddChildView(std::make_unique<TestView>(gfx::Size(30, 5)));
  auto* one = host.AddChildView(std::make_unique<TestView>(gfx::Size(10, 5)));
  auto* two = host.AddChildView(std::make_unique<TestView>(gfx::Size(10, 5)));
  layout->SetFlexForView(one, 1);
  layout->SetFlexForView(two, 2);

  struct Case {
    int host_width;
    int one_width;
    int two_width;
  } cases[] = {
      {50, 10, 10},  // Exactly the preferred widths.
      {80, 20, 30},  // 30 more, shared 1:2.
      {44, 8, 6},    // 6 missing, taken 1:2.
      {20, 0, 0},    // Flex views shrink to nothing, never below.
  };
  for (const Case& c : cases) {
    host.SetBounds(0, 0, c.host_width, 5);
    EXPECT_EQ(fixed->width(), 30) << c.host_width;
    EXPECT_EQ(one->width(), c.one_width) << c.host_width;
    EXPECT_EQ(two->width(), c.two_width) << c.host_width;
    EXPECT_EQ(two->x(), 30 + one->width()) << c.host_width;
  }
}

// Without a width limit the label asks for one line. At ten characters "three four" just fits but
// "one two three" needs 13, so the breaks between words give four lines.
TEST(BoxLayoutTest, ColumnWrapsMultiLineLabelsToItsWidth) {
  View host;
  host.SetLayoutManager(
      std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical));
  auto* label = host.AddChildView(
      std::make_unique<Label>(u"one two three four five six seven"));
  label->SetMultiLine(true);
  const int line = label->font_list().GetHeight();
  const int char_width = label->font_list().GetCharacterWidth();

  EXPECT_EQ(host.GetPreferredSize().height(), line);
  // Room for about 10 characters a line: "one two", "three four", ...
  EXPECT_EQ(host.GetHeightForWidth(10 * char_width), 4 * line);
  host.SetBounds(0, 0, 10 * char_width, 200);
  EXPECT_EQ(label->height(), 4 * line);
  EXPECT_EQ(label->GetDisplayTextForTesting(),
            u"one two\nthree four\nfive six\nseven");
}

// The log is declared before the widget so that it outlives the views writing to it. Building the
// subtree detached logs nothing; messages start once it is attached to a view inside the widget.
TEST(ViewTest, AddedAndRemovedFromWidgetReachTheWholeSubtreeChildrenFirst) {
  std::vector<std::string> log;
  auto widget = MakeWidget(gfx::Rect(0, 0, 100, 100));
  auto parent = std::make_unique<TestView>(gfx::Size(), &log, "parent");
  parent->AddChildView(std::make_unique<TestView>(gfx::Size(), &log, "child"));
  EXPECT_TRUE(log.empty());

  View* contents = widget->SetContentsView(std::make_unique<View>());
  TestView* raw = contents->AddChildView(std::move(parent));
  EXPECT_EQ(log, (std::vector<std::string>{"added:child", "added:parent"}));
  EXPECT_EQ(raw->children()[0]->GetWidget(), widget.get());

  log.clear();
  std::unique_ptr<TestView> back = contents->RemoveChildViewT(raw);
  EXPECT_EQ(log, (std::vector<std::string>{"removed:child", "removed:parent"}));
  EXPECT_EQ(back->GetWidget(), nullptr);

  // Views still in the window hear of it when the window goes.
  contents->AddChildView(std::move(back));
  log.clear();
  widget->CloseNow();
  EXPECT_EQ(log, (std::vector<std::string>{"removed:child", "removed:parent"}));
  // The test still owns the Widget object, so it can be queried after its native window and views
  // are gone.
  EXPECT_TRUE(widget->IsClosed());
  EXPECT_EQ(widget->GetRootView(), nullptr);
}

class RecordingViewObserver : public ViewObserver {
 public:
  void OnViewBoundsChanged(View* view) override { ++bounds_changes; }
  void OnViewPreferredSizeChanged(View* view) override { ++preferred_changes; }
  void OnViewIsDeleting(View* view) override { ++deleting; }

  int bounds_changes = 0;
  int preferred_changes = 0;
  int deleting = 0;
};

TEST(ViewTest, ObserversHearBoundsPreferredSizeAndDeletion) {
  RecordingViewObserver observer;
  auto view = std::make_unique<TestView>(gfx::Size(5, 5));
  base::ScopedObservation<View, ViewObserver> observation(&observer);
  observation.Observe(view.get());

  view->SetBounds(1, 2, 3, 4);
  view->SetBounds(1, 2, 3, 4);
  EXPECT_EQ(observer.bounds_changes, 1);
  view->set_preferred(gfx::Size(6, 6));
  EXPECT_EQ(observer.preferred_changes, 1);

  // The scoped observation would keep pointing at the deleted view and try to unregister from it
  // later. A plain registration replaces it and needs no removal, as the view itself goes. The
  // observer is declared first and so outlives the view.
  observation.Reset();
  view->AddObserver(&observer);
  view.reset();
  EXPECT_EQ(observer.deleting, 1);
}

TEST(ViewTest, InvalidatedLayoutRunsOnTheWidgetsNextTurn) {
  base::test::TaskEnvironment task_environment;
  auto widget = MakeWidget(gfx::Rect(0, 0, 100, 100));
  auto* contents = widget->SetContentsView(std::make_unique<View>());
  contents->SetLayoutManager(
      std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical));
  auto* child =
      contents->AddChildView(std::make_unique<TestView>(gfx::Size(10, 10)));
  task_environment.RunUntilIdle();
  EXPECT_EQ(child->bounds(), gfx::Rect(0, 0, 100, 10));

  // The change only marks the tree and posts a layout task, hence the old height of 10 until the
  // queue runs.
  child->set_preferred(gfx::Size(10, 30));
  EXPECT_EQ(child->height(), 10);
  task_environment.RunUntilIdle();
  EXPECT_EQ(child->height(), 30);

  // At once when asked.
  child->set_preferred(gfx::Size(10, 40));
  widget->LayoutRootViewIfNecessary();
  EXPECT_EQ(child->height(), 40);
  // The task posted for the change to 40 is still queued. When it runs, the tree no longer needs
  // layout, so the count must not move.
  const int layouts = child->layouts();
  task_environment.RunUntilIdle();
  EXPECT_EQ(child->layouts(), layouts);
}

// Offsets add up along the parents: b lies at (10 + 5, 20 + 5) = (15, 25) in the contents, and the
// widget's origin makes that (115, 225) on the screen. The point (1, 1) in b is (16, 26) in the
// contents and (-34, -24) in c; a converted point may be negative.
TEST(ViewTest, CoordinatesConvertThroughTheTreeAndTheScreen) {
  auto widget = MakeWidget(gfx::Rect(100, 200, 300, 300));
  auto* contents = widget->SetContentsView(std::make_unique<View>());
  auto* a = contents->AddChildView(std::make_unique<View>());
  a->SetBounds(10, 20, 100, 100);
  auto* b = a->AddChildView(std::make_unique<View>());
  b->SetBounds(5, 5, 10, 10);
  auto* c = contents->AddChildView(std::make_unique<View>());
  c->SetBounds(50, 50, 10, 10);

  EXPECT_EQ(b->GetBoundsInScreen(), gfx::Rect(115, 225, 10, 10));
  gfx::Point p(1, 1);
  View::ConvertPointToTarget(b, c, &p);
  EXPECT_EQ(p, gfx::Point(16 - 50, 26 - 50));

  gfx::Point q(115, 225);
  View::ConvertPointFromScreen(b, &q);
  EXPECT_EQ(q, gfx::Point(0, 0));
}

// The press climbs from the innermost view until one accepts it. Later drags go straight to that
// view, without asking which view is under the pointer.
TEST(ViewTest, MousePressBubblesUpAndDragsFollowTheTaker) {
  auto widget = MakeWidget(gfx::Rect(0, 0, 100, 100));
  auto* outer = widget->SetContentsView(std::make_unique<TestView>());
  outer->set_handles_press(true);
  auto* inner = outer->AddChildView(std::make_unique<TestView>());
  inner->SetBounds(10, 10, 20, 20);

  ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, 15, 16);
  widget->OnMouseEvent(&press);
  EXPECT_TRUE(press.handled());
  // The inner view saw it first, in its own coordinates, and passed.
  EXPECT_EQ(inner->presses(), (std::vector<gfx::Point>{{5, 6}}));
  EXPECT_EQ(outer->presses(), (std::vector<gfx::Point>{{15, 16}}));

  ui::MouseEvent drag = Mouse(ui::EventType::kMouseDragged, 60, 70);
  widget->OnMouseEvent(&drag);
  EXPECT_TRUE(inner->drags().empty());
  EXPECT_EQ(outer->drags(), (std::vector<gfx::Point>{{60, 70}}));

  // A disabled view swallows the press.
  inner->SetEnabled(false);
  ui::MouseEvent second = Mouse(ui::EventType::kMousePressed, 15, 16);
  widget->OnMouseEvent(&second);
  EXPECT_FALSE(second.handled());
  EXPECT_EQ(outer->presses().size(), 1u);
}

// The press at (10, 10) is inside the 40 by 20 button. A release at (80, 80) still reaches the
// button, which took the press, but gives no click. A disabled button never takes the press, so
// the release is delivered to no view.
TEST(ViewTest, ButtonClicksOnlyOnReleaseInside) {
  int clicks = 0;
  auto widget = MakeWidget(gfx::Rect(0, 0, 100, 100));
  auto* contents = widget->SetContentsView(std::make_unique<View>());
  auto* button = contents->AddChildView(std::make_unique<LabelButton>(
      base::BindRepeating([](int* clicks) { ++*clicks; }, &clicks), u"OK"));
  button->SetBounds(0, 0, 40, 20);

  struct Case {
    gfx::Point release;
    bool enabled;
    int clicks;
  } cases[] = {
      {{10, 10}, true, 1},
      {{80, 80}, true, 0},
      {{10, 10}, false, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    button->SetEnabled(c.enabled);
    ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, 10, 10);
    widget->OnMouseEvent(&press);
    ui::MouseEvent release =
        Mouse(ui::EventType::kMouseReleased, c.release.x(), c.release.y());
    widget->OnMouseEvent(&release);
    EXPECT_EQ(clicks, c.clicks) << c.release.ToString() << " " << c.enabled;
  }
}

// The metadata chain runs from DerivedTestView through TestView to View. Checks succeed towards
// the ancestors and fail towards derived or unrelated classes; AsViewClass turns a failed check
// into null.
TEST(ViewTest, MetadataChainsToTheParentClass) {
  DerivedTestView derived;
  TestView plain;
  EXPECT_EQ(derived.GetClassName(), "DerivedTestView");
  EXPECT_EQ(derived.GetClassMetaData()->parent_class_meta_data(),
            TestView::MetaData());
  EXPECT_EQ(TestView::MetaData()->parent_class_meta_data(), View::MetaData());
  EXPECT_TRUE(IsViewClass<TestView>(&derived));
  EXPECT_TRUE(IsViewClass<View>(&derived));
  EXPECT_FALSE(IsViewClass<DerivedTestView>(&plain));
  EXPECT_EQ(AsViewClass<DerivedTestView>(static_cast<View*>(&plain)), nullptr);
  EXPECT_EQ(AsViewClass<TestView>(static_cast<View*>(&derived)), &derived);
  EXPECT_FALSE(IsViewClass<Label>(&plain));
}

// Several observers can write to one borrowed log, with the name telling them apart, so the order
// of events across widgets can be compared. Closing, visibility and activation notices are not
// recorded.
class RecordingWidgetObserver : public WidgetObserver {
 public:
  explicit RecordingWidgetObserver(std::vector<std::string>* log,
                                   std::string name)
      : log_(log), name_(std::move(name)) {}
  void OnWidgetDestroying(Widget* widget) override {
    log_->push_back("destroying:" + name_);
  }
  void OnWidgetDestroyed(Widget* widget) override {
    log_->push_back("destroyed:" + name_);
  }
  void OnWidgetBoundsChanged(Widget* widget, const gfx::Rect& bounds) override {
    log_->push_back("bounds:" + name_ + ":" + bounds.ToString());
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST(WidgetTest, ParentGoesFirstThenItsOwnedAndChildWindows) {
  std::vector<std::string> log;
  auto parent = MakeWidget(gfx::Rect(0, 0, 500, 500));
  auto owned = MakeWidget(gfx::Rect(10, 10, 50, 50), parent->GetNativeView());
  auto child = MakeWidget(gfx::Rect(10, 10, 50, 50), parent->GetNativeView(),
                          /*child=*/true);
  auto grandchild = MakeWidget(gfx::Rect(0, 0, 5, 5), owned->GetNativeView());

  Widget::Widgets children;
  Widget::GetAllChildWidgets(parent->GetNativeView(), &children);
  // The starting widget is in its own child set, and owned windows are left out. The owned set
  // below reaches through owned to grandchild.
  EXPECT_EQ(children, (Widget::Widgets{parent.get(), child.get()}));
  Widget::Widgets owned_widgets;
  Widget::GetAllOwnedWidgets(parent->GetNativeView(), &owned_widgets);
  EXPECT_EQ(owned_widgets, (Widget::Widgets{owned.get(), grandchild.get()}));

  RecordingWidgetObserver parent_observer(&log, "parent");
  RecordingWidgetObserver owned_observer(&log, "owned");
  RecordingWidgetObserver grandchild_observer(&log, "grandchild");
  parent->AddObserver(&parent_observer);
  owned->AddObserver(&owned_observer);
  grandchild->AddObserver(&grandchild_observer);

  parent->CloseNow();
  // Destruction nests: a widget announces that it is going, destroys its dependants completely and
  // then reports itself gone, so the second half mirrors the first.
  EXPECT_EQ(
      log, (std::vector<std::string>{
               "destroying:parent", "destroying:owned", "destroying:grandchild",
               "destroyed:grandchild", "destroyed:owned", "destroyed:parent"}));
  EXPECT_TRUE(owned->IsClosed());
  EXPECT_EQ(owned->GetNativeView(), nullptr);
  EXPECT_FALSE(child->IsVisible());
  // The observers are declared after the widgets and are destroyed before them, so they must be
  // unregistered first.
  parent->RemoveObserver(&parent_observer);
  owned->RemoveObserver(&owned_observer);
  grandchild->RemoveObserver(&grandchild_observer);
}

// Only the window's size reaches the contents, since the root view keeps its origin at (0, 0).
// Setting the same bounds again adds no second entry.
TEST(WidgetTest, BoundsResizeTheContentsAndTellObservers) {
  std::vector<std::string> log;
  auto widget = MakeWidget(gfx::Rect(0, 0, 100, 100));
  auto* contents = widget->SetContentsView(std::make_unique<View>());
  EXPECT_EQ(contents->bounds(), gfx::Rect(0, 0, 100, 100));
  RecordingWidgetObserver observer(&log, "w");
  widget->AddObserver(&observer);

  widget->SetBounds(gfx::Rect(5, 6, 70, 80));
  widget->SetBounds(gfx::Rect(5, 6, 70, 80));
  EXPECT_EQ(contents->bounds(), gfx::Rect(0, 0, 70, 80));
  EXPECT_EQ(log, (std::vector<std::string>{"bounds:w:5,6 70x80"}));
  widget->RemoveObserver(&observer);
}

// The widget deletes itself, so the test holds a plain pointer and must not use it once the posted
// close has run.
TEST(WidgetTest, CloseWaitsForTheNextTurnAndSelfOwnedWidgetsGo) {
  base::test::TaskEnvironment task_environment;
  std::vector<std::string> log;
  auto* widget = new Widget();
  Widget::InitParams params(Widget::InitParams::NATIVE_WIDGET_OWNS_WIDGET,
                            Widget::InitParams::TYPE_WINDOW);
  widget->Init(std::move(params));
  RecordingWidgetObserver observer(&log, "w");
  widget->AddObserver(&observer);
  widget->Show();
  EXPECT_TRUE(widget->IsActive());

  widget->Close();
  EXPECT_TRUE(widget->IsClosed());
  EXPECT_FALSE(widget->IsVisible());
  EXPECT_FALSE(widget->IsActive());
  // Nothing is destroyed yet: Close has hidden and deactivated the window and left CloseNow in the
  // task queue.
  EXPECT_TRUE(log.empty());
  task_environment.RunUntilIdle();
  // The widget deleted itself after telling the observer.
  EXPECT_EQ(log, (std::vector<std::string>{"destroying:w", "destroyed:w"}));
}

// A popup is not activatable by default, so Show makes it visible without taking activation from
// the window. Hiding the active window passes activation to no other widget.
TEST(WidgetTest, OnlyActivatableWindowsTakeActivation) {
  auto window = MakeWidget(gfx::Rect(0, 0, 10, 10));
  auto popup = std::make_unique<Widget>();
  Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                            Widget::InitParams::TYPE_POPUP);
  popup->Init(std::move(params));

  window->Show();
  popup->Show();
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_FALSE(popup->IsActive());
  EXPECT_TRUE(window->IsActive());
  window->Hide();
  EXPECT_FALSE(window->IsActive());
}

}  // namespace
}  // namespace views
