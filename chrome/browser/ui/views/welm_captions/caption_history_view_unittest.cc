/*
 * Checks SortedIdDifference on plain lists, and the view inside a popup widget fed by a
 * CaptionHistory on a hand-driven clock. The view does not observe the history, so a test changes
 * the history first, calls Update() and then reads labels, scroll position and follow state back
 * through the view's accessors. The scroll tests begin with FillPastViewport(), which makes the
 * list much taller than the fixed-size widget can show. No test waits for a layout: an update
 * forces one while the view follows the end.
 */
#include "chrome/browser/ui/views/welm_captions/caption_history_view.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/simple_test_tick_clock.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/scroll_view.h"
#include "ui/views/test/button_test_api.h"
#include "ui/views/widget/widget.h"

namespace welm_captions {
namespace {

TEST(SortedIdDifferenceTest, Cases) {
  struct Case {
    std::vector<int64_t> a;
    std::vector<int64_t> b;
    std::vector<int64_t> expected;
  };
  // Beyond the mixed case, these cover an empty list on either side, equal lists, a b that ends
  // before the first id of a, and {7} against {1, 9}, where the cursor steps over 1, stops at 9
  // and 7 is reported.
  const Case cases[] = {
      {{1, 2, 3, 5}, {2, 3, 4}, {1, 5}},
      {{}, {1, 2}, {}},
      {{1, 2}, {}, {1, 2}},
      {{4, 5}, {1, 2, 3}, {4, 5}},
      {{1, 2, 3}, {1, 2, 3}, {}},
      {{7}, {1, 9}, {7}},
      // Unsigned order: -1 sorts after every non-negative id.
      {{1, -1}, {-1}, {1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortedIdDifference(c.a, c.b), c.expected);
  }
}

// Counts the presses, so a test can tell both that a button reached its handler and that it did
// not reach the other one.
class RecordingDelegate : public WelmCaptionHistoryView::Delegate {
 public:
  void OnCopyHistoryPressed() override { ++copies; }
  void OnCloseHistoryPressed() override { ++closes; }

  int copies = 0;
  int closes = 0;
};

class CaptionHistoryViewTest : public testing::Test {
 protected:
  // The view needs a widget here because ScrollToEnd() forces a layout only inside one; without it
  // the contents' height would not grow with the rows.
  CaptionHistoryViewTest() {
    // Set before the first entry, so that every time in the history comes from clock_.
    history_.SetTickClockForTesting(&clock_);
    widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_POPUP);
    // A fixed height, so that enough rows overflow the scroll view.
    params.bounds = gfx::Rect(0, 0, 340, 300);
    widget_->Init(std::move(params));
    view_ = widget_->SetContentsView(
        std::make_unique<WelmCaptionHistoryView>(&delegate_));
    widget_->Show();
  }

  // Adds a final `seconds` after the previous one.
  int64_t AddFinal(const std::string& text, int seconds = 1) {
    // The clock moves before the caption is added, so even the first one lands `seconds` after the
    // clock's start.
    clock_.Advance(base::Seconds(seconds));
    return history_.AddFinal(text);
  }
  void Update() { view_->UpdateFromHistory(history_); }

  // The labels of a row, in order.
  static std::vector<views::Label*> Labels(views::View* row) {
    // The cast holds because the view puts nothing but labels in a row: time, source and
    // translation for a caption, a single label for a marker.
    std::vector<views::Label*> labels;
    for (views::View* child : row->children()) {
      labels.push_back(static_cast<views::Label*>(child));
    }
    return labels;
  }
  // Row views in list order (the live label is not a row).
  std::vector<views::View*> RowViews() {
    std::vector<views::View*> rows;
    for (views::View* child : view_->contents_for_testing()->children()) {
      if (child != view_->live_label_for_testing()) {
        rows.push_back(child);
      }
    }
    return rows;
  }
  views::ScrollView* scroll_view() { return view_->scroll_view_for_testing(); }
  int ContentsHeight() { return view_->contents_for_testing()->height(); }
  // Stricter than the view's own test, which allows a slack of a few pixels. It is also true when
  // the contents fit the viewport, so it says something only after FillPastViewport().
  bool AtEnd() {
    const gfx::Rect visible = scroll_view()->GetVisibleRect();
    return visible.bottom() >= ContentsHeight();
  }
  void ScrollTo(int y) { scroll_view()->ScrollToOffset(gfx::PointF(0, y)); }
  // Call this while the view follows the end: only then does Update() lay out at once, and the
  // loop ends only when the measured height grows. A failed assertion returns from this helper,
  // not from the test that called it.
  void FillPastViewport() {
    ASSERT_GT(scroll_view()->GetVisibleRect().height(), 0);
    // More than three viewports of contents leaves the top well away from the end, so scrolling to
    // 0 cannot count as being at the end.
    while (ContentsHeight() <= scroll_view()->GetVisibleRect().height() * 3) {
      AddFinal("a caption long enough to take a line of its own");
      Update();
    }
  }

  // Members are destroyed in reverse order, and the order here relies on that: view_ goes before
  // the widget that owns the view, the widget before the delegate its buttons point to, and the
  // history before the clock it was given.
  base::test::TaskEnvironment task_environment_;
  base::SimpleTestTickClock clock_;
  CaptionHistory history_;
  RecordingDelegate delegate_;
  std::unique_ptr<views::Widget> widget_;
  raw_ptr<WelmCaptionHistoryView> view_ = nullptr;
};

// Times count from MarkStarted(), so a final 65 seconds later reads 1:05. The empty second
// argument of SetTranslation leaves the caption's text as it was.
TEST_F(CaptionHistoryViewTest, CaptionRowShowsTimeTextAndTranslation) {
  history_.MarkStarted();
  const int64_t id = AddFinal("namaste", 65);
  history_.SetTranslation(id, "", "hello");
  Update();

  std::vector<views::Label*> labels = Labels(view_->row_for_testing(id));
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->GetText(), u"1:05");
  EXPECT_EQ(labels[1]->GetText(), u"namaste");
  EXPECT_EQ(labels[2]->GetText(), u"hello");
  EXPECT_TRUE(labels[2]->GetVisible());
}

// The history does not change between the two updates, so both revisions are equal. The text
// written straight into the label survives only if the second update skips the row.
TEST_F(CaptionHistoryViewTest, UnchangedRevisionLeavesRowUntouched) {
  const int64_t first = AddFinal("one");
  const int64_t second = AddFinal("two");
  Update();
  views::View* first_row = view_->row_for_testing(first);
  views::View* second_row = view_->row_for_testing(second);
  // A rebuild or a rewrite of an unchanged row would undo this.
  Labels(first_row)[1]->SetText(u"untouched");

  Update();

  EXPECT_EQ(view_->row_for_testing(first), first_row);
  EXPECT_EQ(view_->row_for_testing(second), second_row);
  EXPECT_EQ(Labels(first_row)[1]->GetText(), u"untouched");
  EXPECT_EQ(RowViews(), (std::vector<views::View*>{first_row, second_row}));
}

// Without MarkStarted() the times count from the first caption: the second one comes 30 seconds
// after it and reads 0:30, also after its text was revised.
TEST_F(CaptionHistoryViewTest, NewRevisionUpdatesRowInPlace) {
  const int64_t first = AddFinal("one");
  const int64_t second = AddFinal("two", 30);
  AddFinal("three");
  Update();
  views::View* row = view_->row_for_testing(second);
  const std::vector<views::View*> order = RowViews();
  // The translation label is there from the start but hidden, which makes its later appearance a
  // real change.
  ASSERT_FALSE(Labels(row)[2]->GetVisible());

  history_.SetTranslation(second, "two shown", "deux");
  Update();

  EXPECT_EQ(view_->row_for_testing(second), row);
  EXPECT_EQ(RowViews(), order);
  EXPECT_EQ(Labels(row)[0]->GetText(), u"0:30");
  EXPECT_EQ(Labels(row)[1]->GetText(), u"two shown");
  EXPECT_EQ(Labels(row)[2]->GetText(), u"deux");
  EXPECT_TRUE(Labels(row)[2]->GetVisible());

  // A translation replaced by an empty one hides its label again.
  history_.SetTranslation(second, "", "");
  Update();
  EXPECT_FALSE(Labels(row)[2]->GetVisible());
  EXPECT_EQ(Labels(view_->row_for_testing(first))[1]->GetText(), u"one");
}

// When the newest caption arrives, the two old ones are 7211 and 7210 seconds old and the kept one
// 3610, so the age limit falls between them. The kept row must be the same view object as before,
// not a rebuilt one.
TEST_F(CaptionHistoryViewTest, DroppedEntriesLoseTheirRowsOthersKeepOrder) {
  const int64_t old_one = AddFinal("old one");
  const int64_t old_two = AddFinal("old two");
  const int64_t kept = AddFinal("kept", 60 * 60);
  Update();
  views::View* kept_row = view_->row_for_testing(kept);

  // Past the age limit the two oldest entries go.
  const int64_t newest = AddFinal("newest", 60 * 60 + 10);
  Update();

  ASSERT_TRUE(history_.trimmed());
  EXPECT_EQ(view_->row_for_testing(old_one), nullptr);
  EXPECT_EQ(view_->row_for_testing(old_two), nullptr);
  EXPECT_EQ(view_->row_for_testing(kept), kept_row);
  EXPECT_EQ(Labels(kept_row)[1]->GetText(), u"kept");
  EXPECT_EQ(RowViews(), (std::vector<views::View*>{
                            kept_row, view_->row_for_testing(newest)}));
  EXPECT_TRUE(view_->trimmed_label_for_testing()->GetVisible());
}

TEST_F(CaptionHistoryViewTest, MarkersShowTheirTextCentred) {
  AddFinal("one");
  history_.AddMarker(CaptionHistory::kNewStreamMarker);
  // The marker was just appended, so its id is read from the last entry.
  const int64_t new_stream = history_.entries().back().id;
  AddFinal("two");
  history_.AddMarker(CaptionHistory::kResumeMarker);
  const int64_t resumed = history_.entries().back().id;
  Update();

  struct Expected {
    int64_t id;
    int message;
  };
  for (const Expected& e :
       {Expected{new_stream, IDS_WELM_CAPTION_HISTORY_NEW_STREAM},
        Expected{resumed, IDS_WELM_CAPTION_HISTORY_RESUMED}}) {
    std::vector<views::Label*> labels = Labels(view_->row_for_testing(e.id));
    // One label means no time and no translation; the view builds those for captions only.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetText(), l10n_util::GetStringUTF16(e.message));
    EXPECT_EQ(labels[0]->GetHorizontalAlignment(), gfx::ALIGN_CENTER);
  }
  // Guards the loop above: if both lookups gave the same text, it could not tell the two markers
  // apart.
  EXPECT_NE(l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_NEW_STREAM),
            l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_RESUMED));
}

// All cases run on one view, so each update must also overwrite what the previous one left in the
// label.
TEST_F(CaptionHistoryViewTest, LiveLabelShowsDraftAndItsTranslation) {
  struct Case {
    const char* draft;
    const char* translation;
    bool visible;
    std::u16string text;
  };
  const Case cases[] = {
      {"bol rahe", "", true, u"bol rahe"},
      {"bol rahe", "speaking", true, u"bol rahe\nspeaking"},
      {"", "speaking", false, u""},
  };
  for (const Case& c : cases) {
    history_.SetDraft(c.draft, c.translation);
    Update();
    views::Label* live = view_->live_label_for_testing();
    EXPECT_EQ(live->GetVisible(), c.visible) << c.draft << c.translation;
    // A hidden label may still hold text, so the text is compared only when it can be seen.
    if (c.visible) {
      EXPECT_EQ(live->GetText(), c.text);
    }
  }
  // The draft stays below every row.
  AddFinal("final");
  history_.SetDraft("next", "");
  Update();
  EXPECT_EQ(view_->contents_for_testing()->children().back(),
            view_->live_label_for_testing());
}

TEST_F(CaptionHistoryViewTest, FollowsTheEndWhileFollowing) {
  FillPastViewport();
  EXPECT_TRUE(AtEnd());
  AddFinal("one more");
  Update();
  EXPECT_TRUE(AtEnd());
  EXPECT_FALSE(view_->jump_button_for_testing()->GetVisible());
}

// Scrolling to 0 is an upward move from the end and stops following; each of the three updates
// then adds one to the count.
TEST_F(CaptionHistoryViewTest, JumpButtonCountsCaptionsArrivedWhileScrolledUp) {
  FillPastViewport();
  ScrollTo(0);
  ASSERT_FALSE(view_->follow_for_testing());
  const int top = scroll_view()->GetVisibleRect().y();

  for (int i = 0; i < 3; ++i) {
    AddFinal("below");
    Update();
  }

  views::MdTextButton* jump = view_->jump_button_for_testing();
  EXPECT_TRUE(jump->GetVisible());
  EXPECT_EQ(jump->GetText(), l10n_util::GetStringFUTF16(
                                 IDS_WELM_CAPTION_HISTORY_UNSEEN, u"3"));
  // Not following: the list stays where the user left it.
  EXPECT_EQ(scroll_view()->GetVisibleRect().y(), top);

  // Back at the end the count is spent.
  ScrollTo(ContentsHeight());
  EXPECT_TRUE(view_->follow_for_testing());
  EXPECT_EQ(view_->unseen_for_testing(), 0);
  EXPECT_FALSE(jump->GetVisible());
}

// The caption added after the click checks that following is back on, not just that the list
// jumped once.
TEST_F(CaptionHistoryViewTest, JumpButtonReturnsToTheEnd) {
  FillPastViewport();
  ScrollTo(0);
  AddFinal("below");
  Update();
  ASSERT_TRUE(view_->jump_button_for_testing()->GetVisible());

  // Runs the button's callback directly, so the button needs neither a layout nor a real pointer
  // position.
  views::test::ButtonTestApi(view_->jump_button_for_testing())
      .NotifyClick(ui::MouseEvent(ui::EventType::kMousePressed, gfx::PointF(),
                                  gfx::PointF(), base::TimeTicks(), 0, 0));

  EXPECT_TRUE(AtEnd());
  EXPECT_TRUE(view_->follow_for_testing());
  EXPECT_FALSE(view_->jump_button_for_testing()->GetVisible());
  AddFinal("after");
  Update();
  EXPECT_TRUE(AtEnd());
}

// Moving from 0 to 10 is downward and still far from the end, so neither branch of
// OnContentsScrolled() applies and the count of 1 stays.
TEST_F(CaptionHistoryViewTest, ScrollingDownShortOfTheEndKeepsCounting) {
  FillPastViewport();
  ScrollTo(0);
  AddFinal("below");
  Update();
  ScrollTo(10);
  EXPECT_FALSE(view_->follow_for_testing());
  EXPECT_EQ(view_->unseen_for_testing(), 1);
}

// Starts from a scrolled-up list with an unseen caption and a draft, so that following, the count,
// the live label and the jump button all have something to reset.
TEST_F(CaptionHistoryViewTest, ClearRowsForgetsEverything) {
  FillPastViewport();
  ScrollTo(0);
  AddFinal("below");
  history_.SetDraft("draft", "");
  Update();

  view_->ClearRows();

  EXPECT_TRUE(RowViews().empty());
  EXPECT_FALSE(view_->live_label_for_testing()->GetVisible());
  EXPECT_FALSE(view_->trimmed_label_for_testing()->GetVisible());
  EXPECT_FALSE(view_->jump_button_for_testing()->GetVisible());
  EXPECT_TRUE(view_->follow_for_testing());
  EXPECT_EQ(view_->unseen_for_testing(), 0);

  // The next update builds every row afresh.
  Update();
  EXPECT_EQ(RowViews().size(), history_.entries().size());
}

TEST_F(CaptionHistoryViewTest, TitleAndHeaderButtons) {
  view_->SetTitle(u"Standup");
  EXPECT_EQ(
      view_->title_label_for_testing()->GetText(),
      l10n_util::GetStringFUTF16(IDS_WELM_CAPTION_HISTORY_TITLE, u"Standup"));

  // Relies on the order in the view's constructor: the header is the first child and holds the
  // title, then Copy, then Close.
  views::View* header = view_->children()[0];
  ASSERT_EQ(header->children().size(), 3u);
  const ui::MouseEvent click(ui::EventType::kMousePressed, gfx::PointF(),
                             gfx::PointF(), base::TimeTicks(), 0, 0);
  views::test::ButtonTestApi(static_cast<views::Button*>(header->children()[1]))
      .NotifyClick(click);
  EXPECT_EQ(delegate_.copies, 1);
  views::test::ButtonTestApi(static_cast<views::Button*>(header->children()[2]))
      .NotifyClick(click);
  EXPECT_EQ(delegate_.closes, 1);
  // Still 1: the Close button must not reach the copy handler.
  EXPECT_EQ(delegate_.copies, 1);
}

}  // namespace
}  // namespace welm_captions
