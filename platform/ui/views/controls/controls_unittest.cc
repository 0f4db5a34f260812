/*
 * Tests scrolling, styled text, menus, the clipboard, rectangle fitting and font descriptions. The
 * scroll tests share a fixture with 300 tall contents in an 80 by 100 viewport and a counter of
 * scroll callbacks. The menu tests share a delegate that records the commands run and can call
 * back into the test while one is running. The clipboard and the default font live outside any one
 * test, so their tests reset them.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/controls/scroll_view.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/view.h"

namespace views {
namespace {

// A contents view of a fixed height whatever its width.
class TallView : public View {
 public:
  explicit TallView(int height) : height_(height) {}
  void set_height(int height) {
    height_ = height;
    PreferredSizeChanged();
  }

 protected:
  gfx::Size CalculatePreferredSize(const SizeBounds&) const override {
    return gfx::Size(50, height_);
  }

 private:
  int height_;
};

class ScrollViewTest : public testing::Test {
 protected:
  ScrollViewTest() {
    // SetContents takes ownership and hands back a raw pointer, which is valid while the scroll
    // view keeps the contents.
    contents_ = scroll_view_.SetContents(std::make_unique<TallView>(300));
    scroll_view_.SetHorizontalScrollBarMode(
        ScrollView::ScrollBarMode::kDisabled);
    scroll_view_.SetBounds(0, 0, 80, 100);
    subscription_ = scroll_view_.AddContentsScrolledCallback(
        base::BindRepeating([](int* runs) { ++*runs; }, &scrolled_));
  }

  ScrollView scroll_view_;
  raw_ptr<TallView> contents_;
  int scrolled_ = 0;
  // Declared last so that it is destroyed first, which ends the callback before the counter and
  // the scroll view go away.
  base::CallbackListSubscription subscription_;
};

TEST_F(ScrollViewTest, ContentsTakeTheViewportWidthAndScrollWithinBounds) {
  EXPECT_EQ(contents_->size(), gfx::Size(80, 300));
  EXPECT_EQ(scroll_view_.GetVisibleRect(), gfx::Rect(0, 0, 80, 100));

  struct Case {
    float y;
    // The last valid offset is 300 - 100 = 200, so 1000 is cut to 200 and -5 is raised to 0. The
    // repeated 50 checks that standing still runs no callback, which makes 3 runs in all.
    int expected;
  } cases[] = {{50, 50}, {50, 50}, {1000, 200}, {-5, 0}};
  int expected_runs = 0;
  int last = 0;
  for (const Case& c : cases) {
    scroll_view_.ScrollToOffset(gfx::PointF(7, c.y));
    // The horizontal offset stays 0: that axis does not scroll.
    EXPECT_EQ(scroll_view_.GetVisibleRect(), gfx::Rect(0, c.expected, 80, 100));
    EXPECT_EQ(contents_->y(), -c.expected);
    // Callbacks run on a change only.
    expected_runs += c.expected != last ? 1 : 0;
    last = c.expected;
    EXPECT_EQ(scrolled_, expected_runs);
  }
}

TEST_F(ScrollViewTest, DescendantAsksToBeShown) {
  auto* row = contents_->AddChildView(std::make_unique<View>());
  row->SetBounds(0, 250, 80, 20);
  row->ScrollViewToVisible();
  // The row ends at 250 + 20 = 270, and the view scrolls just far enough to put that edge at the
  // bottom of the 100 tall viewport.
  EXPECT_EQ(scroll_view_.GetVisibleRect().y(), 270 - 100);
  EXPECT_EQ(scrolled_, 1);

  // Already shown: nothing moves.
  row->ScrollRectToVisible(gfx::Rect(0, 0, 10, 10));
  EXPECT_EQ(scrolled_, 1);

  // Above the shown part: scrolls up to its top.
  contents_->ScrollRectToVisible(gfx::Rect(0, 20, 10, 10));
  EXPECT_EQ(scroll_view_.GetVisibleRect().y(), 20);
}

TEST_F(ScrollViewTest, ShrinkingContentsPullTheOffsetBack) {
  scroll_view_.ScrollToOffset(gfx::PointF(0, 200));
  contents_->set_height(150);
  scroll_view_.DeprecatedLayoutImmediately();
  // The contents now end at 150, so the old offset of 200 is cut to 150 - 100 = 50. That
  // correction counts as a scroll, the second one after ScrollToOffset.
  EXPECT_EQ(scroll_view_.GetVisibleRect().y(), 50);
  EXPECT_EQ(scroll_view_.GetMaxScrollOffset(), gfx::PointF(0, 50));
  EXPECT_EQ(scrolled_, 2);
}

TEST_F(ScrollViewTest, ClippedHeightFollowsTheContents) {
  scroll_view_.ClipHeightTo(40, 120);
  // The contents' height is held between 40 and 120: 10 is raised, 90 passes and 500 is cut.
  for (const auto& [contents_height, preferred] :
       {std::pair{10, 40}, std::pair{90, 90}, std::pair{500, 120}}) {
    contents_->set_height(contents_height);
    EXPECT_EQ(scroll_view_.GetPreferredSize(SizeBounds(80, {})).height(),
              preferred)
        << contents_height;
  }
}

TEST(StyledLabelTest, WrapsToTheFittedWidthInEachRangesFont) {
  StyledLabel label;
  label.SetText(u"aaaa bbbb cccc");
  const gfx::FontList font;
  const int w = font.GetCharacterWidth();
  const int h = font.GetHeight();
  EXPECT_EQ(label.GetPreferredSize(), gfx::Size(14 * w, h));

  // Nine character widths hold "aaaa bbbb" exactly, so the wrap falls at the second space, which
  // shows on neither line.
  label.SizeToFit(9 * w);
  EXPECT_EQ(label.GetPreferredSize(), gfx::Size(9 * w, 2 * h));
  const std::vector<StyledLabel::LineLayout> lines =
      label.GetLinesForWidth(9 * w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, u"aaaa bbbb");
  EXPECT_EQ(lines[1].text, u"cccc");

  // A larger font on the last word makes its line taller and wider.
  StyledLabel::RangeStyleInfo big;
  big.custom_font = font.DeriveWithSizeDelta(8);
  label.AddStyleRange(gfx::Range(10, 14), big);
  EXPECT_GT(label.GetPreferredSize().height(), 2 * h);
  EXPECT_GT(label.GetLinesForWidth(9 * w).back().width, 4 * w);

  // A word longer than the width breaks inside.
  label.SetText(u"abcdefghijklmnop");
  // New text drops the old ranges, whose offsets belonged to the old text. The 16 letters then
  // split into 9 and 7, two lines in the normal font again.
  EXPECT_TRUE(label.style_ranges_for_testing().empty());
  EXPECT_EQ(label.GetPreferredSize(), gfx::Size(9 * w, 2 * h));
}

TEST(StyledLabelTest, RangesAreClippedToTheTextAndKeptInOrder) {
  StyledLabel label;
  label.SetText(u"hello world");
  StyledLabel::RangeStyleInfo style;
  style.override_color = SK_ColorRED;
  // The text has 11 characters, so 6 to 40 is cut to 6 to 11, while 20 to 30 lies wholly past the
  // end and is dropped. The ranges are added out of order to check that they are kept sorted by
  // start.
  label.AddStyleRange(gfx::Range(6, 40), style);
  label.AddStyleRange(gfx::Range(0, 5), style);
  label.AddStyleRange(gfx::Range(20, 30), style);
  ASSERT_EQ(label.style_ranges_for_testing().size(), 2u);
  EXPECT_EQ(label.style_ranges_for_testing()[0].range, gfx::Range(0, 5));
  EXPECT_EQ(label.style_ranges_for_testing()[1].range, gfx::Range(6, 11));
}

// Answers the menu model from plain fields that a test sets. The defaults of -1 match none of the
// command ids used here, so nothing is checked or disabled unless a test asks for it.
class MenuDelegate : public ui::SimpleMenuModel::Delegate {
 public:
  bool IsCommandIdChecked(int command_id) const override {
    return command_id == checked;
  }
  bool IsCommandIdEnabled(int command_id) const override {
    return command_id != disabled;
  }
  void ExecuteCommand(int command_id, int event_flags) override {
    executed.push_back(command_id);
    if (on_execute) {
      on_execute();
    }
  }

  int checked = -1;
  int disabled = -1;
  std::vector<int> executed;
  std::function<void()> on_execute;
};

TEST(SimpleMenuModelTest, ItemsReadBackThroughTheDelegate) {
  MenuDelegate delegate;
  delegate.checked = 2;
  delegate.disabled = 3;
  ui::SimpleMenuModel model(&delegate);
  model.AddTitle(u"Spoken language");
  model.AddRadioItem(1, u"English", 7);
  model.AddRadioItem(2, u"Hindi", 7);
  model.AddSeparator(ui::NORMAL_SEPARATOR);
  model.AddItem(3, u"Off");

  // Titles and separators take up indices too, which is why command 3 sits at index 4.
  ASSERT_EQ(model.GetItemCount(), 5u);
  EXPECT_EQ(model.GetTypeAt(0), ui::MenuModel::TYPE_TITLE);
  EXPECT_EQ(model.GetTypeAt(3), ui::MenuModel::TYPE_SEPARATOR);
  EXPECT_EQ(model.GetGroupIdAt(1), 7);
  EXPECT_FALSE(model.IsItemCheckedAt(1));
  EXPECT_TRUE(model.IsItemCheckedAt(2));
  EXPECT_FALSE(model.IsEnabledAt(0));
  EXPECT_FALSE(model.IsEnabledAt(4));
  EXPECT_EQ(model.GetIndexOfCommandId(3), 4u);

  // Titles, separators and disabled items run nothing.
  for (size_t i = 0; i < model.GetItemCount(); ++i) {
    model.ActivatedAt(i);
  }
  EXPECT_EQ(delegate.executed, (std::vector<int>{1, 2}));
}

TEST(MenuRunnerTest, PickingAnItemClosesTheMenuThenRunsIt) {
  MenuDelegate delegate;
  ui::SimpleMenuModel model(&delegate);
  model.AddItem(5, u"Five");
  std::vector<std::string> log;
  auto runner = std::make_unique<MenuRunner>(
      &model, MenuRunner::HAS_MNEMONICS,
      base::BindRepeating(
          [](std::vector<std::string>* log) { log->push_back("closed"); },
          &log));
  EXPECT_FALSE(runner->IsRunning());
  runner->RunMenuAt(nullptr, nullptr, gfx::Rect(1, 2, 3, 4),
                    MenuAnchorPosition::kBubbleTopLeft, ui::MENU_SOURCE_MOUSE);
  EXPECT_TRUE(runner->IsRunning());
  EXPECT_EQ(MenuRunner::GetRunningMenuForTesting(), runner.get());
  EXPECT_EQ(runner->anchor_bounds_for_testing(), gfx::Rect(1, 2, 3, 4));

  // The command may delete the runner, as a controller closing up does.
  delegate.on_execute = [&] {
    // The menu already counts as closed when the command runs, which is what lets the command
    // delete the runner.
    EXPECT_FALSE(runner->IsRunning());
    runner.reset();
  };
  MenuRunner::GetRunningMenuForTesting()->ActivateItemForTesting(0);
  EXPECT_EQ(delegate.executed, (std::vector<int>{5}));
  EXPECT_EQ(runner, nullptr);
  EXPECT_EQ(MenuRunner::GetRunningMenuForTesting(), nullptr);
  // The runner was deleted during the command, before its closed callback could run, so nothing
  // was logged.
  EXPECT_TRUE(log.empty());
}

TEST(MenuRunnerTest, CancelClosesWithoutRunningAnything) {
  MenuDelegate delegate;
  ui::SimpleMenuModel model(&delegate);
  model.AddItem(5, u"Five");
  int closed = 0;
  MenuRunner runner(
      &model, 0, base::BindRepeating([](int* closed) { ++*closed; }, &closed));
  runner.RunMenuAt(nullptr, nullptr, gfx::Rect(), MenuAnchorPosition::kTopLeft,
                   ui::MENU_SOURCE_MOUSE);
  runner.Cancel();
  // The second call finds no open menu and must not run the closed callback again.
  runner.Cancel();
  EXPECT_FALSE(runner.IsRunning());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(delegate.executed.empty());
  EXPECT_EQ(MenuRunner::GetRunningMenuForTesting(), nullptr);
}

TEST(ClipboardTest, WriterCommitsWhenItGoes) {
  // Starts from a new clipboard, so text left by another test cannot show up.
  ui::Clipboard::DestroyClipboardForCurrentThread();
  ui::Clipboard* clipboard = ui::Clipboard::GetForCurrentThread();
  std::u16string text = u"unchanged";
  {
    ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
    writer.WriteText(u"caption text");
    // The writer still holds its text here; it reaches the clipboard when the scope ends.
    clipboard->ReadText(ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
    EXPECT_EQ(text, u"");
  }
  clipboard->ReadText(ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
  EXPECT_EQ(text, u"caption text");
  {
    ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
    writer.WriteText(u"dropped");
    // Drops the pending text, so the writer has nothing to commit and the earlier text stays.
    writer.Reset();
  }
  clipboard->ReadText(ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
  EXPECT_EQ(text, u"caption text");
  clipboard->ReadText(ui::ClipboardBuffer::kSelection, nullptr, &text);
  EXPECT_EQ(text, u"");
}

TEST(RectTest, AdjustToFitMovesThenShrinks) {
  const gfx::Rect screen(0, 0, 100, 50);
  // A size that fits is kept and only the position moves: 20 wide at 90 goes back to 100 - 20 =
  // 80, and 20 tall at 40 goes back to 50 - 20 = 30.
  struct Case {
    gfx::Rect in;
    gfx::Rect out;
  } cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}},  // Inside: unchanged.
      {{90, 40, 20, 20}, {80, 30, 20, 20}},  // Past the far edges.
      {{-5, -7, 20, 20}, {0, 0, 20, 20}},    // Past the near edges.
      {{10, 10, 300, 80}, {0, 0, 100, 50}},  // Too large: shrinks.
  };
  for (const Case& c : cases) {
    gfx::Rect r = c.in;
    r.AdjustToFit(screen);
    EXPECT_EQ(r, c.out) << c.in.ToString();
  }
}

TEST(FontListTest, DescriptionSetsTheDefaultFont) {
  gfx::FontList::SetDefaultFontDescription("Sans, Bold Italic 20px");
  const gfx::FontList font;
  EXPECT_EQ(font.GetFontSize(), 20);
  EXPECT_EQ(font.GetFontWeight(), gfx::Font::Weight::BOLD);
  EXPECT_EQ(font.GetFontStyle(), gfx::Font::ITALIC);
  EXPECT_GT(font.GetCharacterWidth(),
            font.DeriveWithSizeDelta(-4).GetCharacterWidth());
  // The default reaches font lists built afterwards, so it is set again before the test ends.
  gfx::FontList::SetDefaultFontDescription("");
  EXPECT_EQ(gfx::FontList().GetFontSize(), 12);
}

}  // namespace
}  // namespace views
