/*
 * Checks the caption pill view through a real popup widget and a delegate that records what it is
 * told. The fixture builds the window and the pill, the tests call the pill's setters or feed it
 * mouse events, and the outcome is read back from child visibility, button texts and the recorded
 * calls. Most row tests compare one string from Shown(), which names the visible header children.
 * The delegate also moves the window when the pill asks, so the drag tests depend on window
 * position as well as pointer position. The fixture drops its raw pointers before the widget,
 * because the widget owns the pill.
 */
#include "chrome/browser/ui/views/welm_captions/caption_pill_view.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_strings.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/ui_base_types.h"
#include "ui/color/color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/geometry/point_f.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/progress_bar.h"
#include "ui/views/test/button_test_api.h"
#include "ui/views/view_observer.h"
#include "ui/views/widget/widget.h"

namespace welm_captions {
namespace {

// Expected texts are looked up by message id, so the tests hold in whatever locale they run.
std::u16string Message(int id) {
  return l10n_util::GetStringUTF16(id);
}

// Records the pill's calls; moves the pill's window the way the controller
// does, so that drags see the pill move under the pointer.
class RecordingDelegate : public WelmCaptionPillView::Delegate {
 public:
  // Button calls append their own name to one vector, which therefore keeps the order across
  // methods. MovePillBy records in `moves` instead, so drags never mix with button calls.
  void ToggleTranslation() override { calls.push_back("ToggleTranslation"); }
  void ShowLanguageMenu(views::View* anchor) override {
    calls.push_back("ShowLanguageMenu");
    anchors.push_back(anchor);
  }
  void TurnCaptionsOff() override { calls.push_back("TurnCaptionsOff"); }
  void MovePillBy(const gfx::Vector2d& offset) override {
    moves.push_back(offset);
    // Null until the fixture has shown the window; the offset is still recorded then, but nothing
    // moves.
    if (widget) {
      gfx::Rect bounds = widget->GetWindowBoundsInScreen();
      bounds.Offset(offset.x(), offset.y());
      widget->SetBounds(bounds);
    }
  }
  void OnStatusAction() override { calls.push_back("OnStatusAction"); }
  void OnDeclineDownload() override { calls.push_back("OnDeclineDownload"); }
  void ToggleHistory() override { calls.push_back("ToggleHistory"); }
  void OnNoticeClicked(views::View* anchor) override {
    calls.push_back("OnNoticeClicked");
    anchors.push_back(anchor);
  }

  std::vector<std::string> calls;
  // Kept for comparing identity; the views behind these pointers belong to the pill.
  std::vector<views::View*> anchors;
  std::vector<gfx::Vector2d> moves;
  // Not owned. The fixture sets it after the widget is shown and clears it before the widget is
  // destroyed.
  raw_ptr<views::Widget> widget = nullptr;
};

// Counts notifications from whichever view it observes. Tests compare the count before and after a
// call, so a setter may report more than once.
class PreferredSizeCounter : public views::ViewObserver {
 public:
  void OnViewPreferredSizeChanged(views::View* view) override { ++count; }
  int count = 0;
};

class CaptionPillViewTest : public testing::Test {
 protected:
  // The window's origin (200, 300) is the base for the positions the drag tests expect.
  CaptionPillViewTest() {
    widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_POPUP);
    params.bounds = gfx::Rect(200, 300, 600, 120);
    widget_->Init(std::move(params));
    // The widget takes ownership of the pill and hands back a plain pointer, valid as long as
    // widget_ lives.
    pill_ = widget_->SetContentsView(
        std::make_unique<WelmCaptionPillView>(&delegate_));
    widget_->Show();
    delegate_.widget = widget_.get();
  }

  // Resetting widget_ destroys the pill, so both pointers into it are cleared first; the other
  // order would leave them dangling for a moment.
  ~CaptionPillViewTest() override {
    delegate_.widget = nullptr;
    pill_ = nullptr;
    widget_.reset();
  }

  // The visible children of the header row, by role, in order.
  std::string Shown() {
    // The words come out in the order of this list. The icon and the close button have no accessor
    // and are found by position, as the header's first and last child, so a child added before the
    // icon or after the close button would break the lookup.
    const std::vector<std::pair<views::View*, const char*>> roles = {
        {pill_->header()->children()[0], "icon"},
        {pill_->status_label_for_testing(), "status"},
        {pill_->unavailable_label_for_testing(), "unavailable"},
        {pill_->progress_bar_for_testing(), "progress"},
        {pill_->status_action_button_for_testing(), "action"},
        {pill_->decline_button_for_testing(), "decline"},
        {pill_->language_button_for_testing(), "language"},
        {pill_->notice_button_for_testing(), "notice"},
        {pill_->translate_button(), "translate"},
        {pill_->history_button(), "history"},
        {close_button(), "close"},
    };
    std::string shown;
    for (const auto& [view, role] : roles) {
      if (view->GetVisible()) {
        // The space goes before every word but the first: "icon", then "icon close".
        shown += shown.empty() ? role : std::string(" ") + role;
      }
    }
    return shown;
  }

  views::View* close_button() { return pill_->header()->children().back(); }

  // Clicks through the test API rather than by hit testing, so the button needs no layout and the
  // event's position can stay at the origin. The view passed in must really be a views::Button,
  // since the cast is unchecked.
  static void Press(views::View* button) {
    views::test::ButtonTestApi(static_cast<views::Button*>(button))
        .NotifyClick(ui::MouseEvent(ui::EventType::kMousePressed, gfx::PointF(),
                                    gfx::PointF(), base::TimeTicks(),
                                    ui::EF_LEFT_MOUSE_BUTTON,
                                    ui::EF_LEFT_MOUSE_BUTTON));
  }

  // The same point serves as location and root location. Handed straight to the pill, it is read
  // in the pill's own coordinates.
  static ui::MouseEvent Mouse(ui::EventType type, float x, float y) {
    return ui::MouseEvent(type, gfx::PointF(x, y), gfx::PointF(x, y),
                          base::TimeTicks(), ui::EF_LEFT_MOUSE_BUTTON,
                          ui::EF_LEFT_MOUSE_BUTTON);
  }

  // Declared before widget_ so that it is destroyed after it: the pill keeps a raw pointer to the
  // delegate.
  RecordingDelegate delegate_;
  std::unique_ptr<views::Widget> widget_;
  raw_ptr<WelmCaptionPillView> pill_ = nullptr;
};

// Before any setter runs, the notice and history buttons are hidden, while translate is visible
// but disabled. The caption box takes no part until it has a caption.
TEST_F(CaptionPillViewTest, NewPillShowsTheLanguageControls) {
  EXPECT_EQ(Shown(), "icon language translate close");
  EXPECT_FALSE(pill_->box()->GetVisible());
  EXPECT_FALSE(pill_->translate_button()->GetEnabled());
  EXPECT_EQ(pill_->language_button_for_testing()->GetText(),
            Message(IDS_WELM_CAPTION_PILL_HINDI));
  EXPECT_EQ(pill_->notice_button_for_testing()->GetStyle(),
            ui::ButtonStyle::kProminent);
  EXPECT_FALSE(pill_->has_status());
}

// The cases run on one pill with no reset between them, so each row must also undo what the row
// before it left. The progress bar from the first case has to vanish in the second, for example.
// Consent decides the buttons and failure decides the colour: with both set, the row offers
// download and decline, in the alert colour.
TEST_F(CaptionPillViewTest, StatusRows) {
  struct Case {
    const char* name;
    PillStatus status;
    std::string shown;
    ui::ColorId text_color;
    int action_text;
    ui::ButtonStyle action_style;
  };
  const Case cases[] = {
      {"in progress",
       {u"Downloading", 0.25, false, false},
       "icon status progress action close",
       ui::kColorLabelForegroundSecondary,
       IDS_WELM_CAPTION_PILL_CANCEL,
       ui::ButtonStyle::kDefault},
      {"failed",
       {u"Download failed", 0.5, true, false},
       "icon status action close",
       ui::kColorAlertHighSeverity,
       IDS_WELM_CAPTION_PILL_RETRY,
       ui::ButtonStyle::kDefault},
      {"asks consent",
       {u"Download the models?", 0.0, false, true},
       "icon status action decline close",
       ui::kColorLabelForeground,
       IDS_WELM_CAPTION_PILL_DOWNLOAD,
       ui::ButtonStyle::kProminent},
      {"failed and asking consent asks consent",
       {u"Download the models?", 0.0, true, true},
       "icon status action decline close",
       ui::kColorAlertHighSeverity,
       IDS_WELM_CAPTION_PILL_DOWNLOAD,
       ui::ButtonStyle::kProminent},
  };
  // History and the notice are switched on first, so their absence from the expected strings shows
  // that the status row hides them.
  pill_->SetHistoryAvailable(true);
  pill_->SetNotice(u"Not supported");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pill_->SetStatus(c.status);
    EXPECT_TRUE(pill_->has_status());
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(pill_->status_label_for_testing()->GetText(), c.status.text);
    EXPECT_EQ(pill_->status_label_for_testing()->GetEnabledColorId(),
              c.text_color);
    EXPECT_EQ(pill_->status_action_button_for_testing()->GetText(),
              Message(c.action_text));
    EXPECT_EQ(pill_->status_action_button_for_testing()->GetStyle(),
              c.action_style);
  }
}

// The value -1.0 lies below the range 0 to 1 and turns the bar indeterminate, after a real
// fraction had been set.
TEST_F(CaptionPillViewTest, ProgressBarTakesTheFraction) {
  pill_->SetStatus(PillStatus{u"Downloading", 0.25, false, false});
  EXPECT_DOUBLE_EQ(pill_->progress_bar_for_testing()->GetValue(), 0.25);
  EXPECT_FALSE(pill_->progress_bar_for_testing()->IsIndeterminate());
  pill_->SetStatus(PillStatus{u"Installing", -1.0, false, false});
  EXPECT_TRUE(pill_->progress_bar_for_testing()->IsIndeterminate());
}

// The history button returns by itself because its availability is remembered. The notice does
// not, and needs a new SetNotice even when the text is the same.
TEST_F(CaptionPillViewTest, RemovingTheStatusRowBringsBackTheControls) {
  pill_->SetHistoryAvailable(true);
  pill_->SetNotice(u"Not supported");
  EXPECT_EQ(Shown(), "icon language notice translate history close");

  pill_->SetStatus(PillStatus{u"Downloading", 0.5, false, false});
  pill_->SetStatus(std::nullopt);
  EXPECT_FALSE(pill_->has_status());
  EXPECT_EQ(Shown(), "icon language translate history close");

  pill_->SetNotice(u"Not supported");
  EXPECT_EQ(Shown(), "icon language notice translate history close");
}

// The unavailable state outlives a status row set on top of it, so removing the row uncovers the
// note and not the language button.
TEST_F(CaptionPillViewTest, RemovingTheStatusRowKeepsTheUnavailableNote) {
  pill_->SetUnavailable(true);
  pill_->SetStatus(PillStatus{u"Downloading", 0.5, false, false});
  pill_->SetStatus(std::nullopt);
  EXPECT_EQ(Shown(), "icon unavailable close");
}

// A notice set under a status row stores its text but stays hidden. An empty text only hides the
// button and leaves the old label in place, which is why "Install" is still there at the end.
TEST_F(CaptionPillViewTest, NoticeShowsOnlyBesideTheLanguageButton) {
  pill_->SetStatus(PillStatus{u"Downloading", 0.5, false, false});
  pill_->SetNotice(u"Not supported");
  EXPECT_FALSE(pill_->notice_button_for_testing()->GetVisible());
  EXPECT_EQ(pill_->notice_button_for_testing()->GetText(), u"Not supported");

  pill_->SetStatus(std::nullopt);
  pill_->SetNotice(u"Install");
  EXPECT_TRUE(pill_->notice_button_for_testing()->GetVisible());
  EXPECT_EQ(pill_->notice_button_for_testing()->GetText(), u"Install");

  pill_->SetNotice(u"");
  EXPECT_FALSE(pill_->notice_button_for_testing()->GetVisible());
  EXPECT_EQ(pill_->notice_button_for_testing()->GetText(), u"Install");
}

// Going unavailable drops the notice rather than suspending it: after SetUnavailable(false) the
// language controls are back without it.
TEST_F(CaptionPillViewTest, UnavailableHidesTheNoticeForGood) {
  pill_->SetNotice(u"Not supported");
  pill_->SetUnavailable(true);
  EXPECT_EQ(Shown(), "icon unavailable close");
  EXPECT_EQ(pill_->unavailable_label_for_testing()->GetText(),
            Message(IDS_WELM_CAPTION_PILL_UNAVAILABLE));
  EXPECT_EQ(pill_->unavailable_label_for_testing()->GetEnabledColorId(),
            ui::kColorLabelForegroundSecondary);

  pill_->SetUnavailable(false);
  EXPECT_EQ(Shown(), "icon language translate close");
}

TEST_F(CaptionPillViewTest, HistoryButtonNeedsHistoryAndNoStatusRow) {
  pill_->SetHistoryAvailable(true);
  EXPECT_TRUE(pill_->history_button()->GetVisible());
  pill_->SetStatus(PillStatus{u"Downloading", 0.5, false, false});
  // Availability set under a status row is recorded but does not show the button. The flag and the
  // visibility are separate, and removing the row brings them together again.
  pill_->SetHistoryAvailable(true);
  EXPECT_FALSE(pill_->history_button()->GetVisible());
  EXPECT_TRUE(pill_->history_available());
  pill_->SetStatus(std::nullopt);
  EXPECT_TRUE(pill_->history_button()->GetVisible());
  pill_->SetHistoryAvailable(false);
  EXPECT_FALSE(pill_->history_button()->GetVisible());
}

TEST_F(CaptionPillViewTest, LanguageTextGetsTheMenuAffordance) {
  pill_->SetLanguageText(u"Tamil");
  EXPECT_EQ(pill_->language_button_for_testing()->GetText(), u"Tamil \u25BE");
}

TEST_F(CaptionPillViewTest, ButtonsCallTheDelegate) {
  pill_->SetHistoryAvailable(true);
  pill_->SetNotice(u"Not supported");
  // Translate starts out disabled, so it is enabled before the press.
  pill_->translate_button()->SetEnabled(true);
  Press(pill_->language_button_for_testing());
  Press(pill_->notice_button_for_testing());
  Press(pill_->translate_button());
  Press(pill_->history_button());
  Press(close_button());
  // The status row comes last because it hides the language, notice, translate and history buttons
  // pressed above.
  pill_->SetStatus(PillStatus{u"Download?", 0.0, false, true});
  Press(pill_->status_action_button_for_testing());
  Press(pill_->decline_button_for_testing());

  EXPECT_EQ(delegate_.calls,
            (std::vector<std::string>{"ShowLanguageMenu", "OnNoticeClicked",
                                      "ToggleTranslation", "ToggleHistory",
                                      "TurnCaptionsOff", "OnStatusAction",
                                      "OnDeclineDownload"}));
  EXPECT_EQ(delegate_.anchors,
            (std::vector<views::View*>{pill_->language_button_for_testing(),
                                       pill_->notice_button_for_testing()}));
}

// Fractions are dropped before the window origin is added. The press at (20.7, 30.2) is screen
// point (220, 330). The first drag is (230, 325), a move of (10, -5), which takes the window to
// (210, 295). The second is (23, 32) from there, or (233, 327), a move of (3, 2). The window ends
// at (213, 297).
TEST_F(CaptionPillViewTest, DragMovesThePillByTheScreenDistance) {
  EXPECT_TRUE(
      pill_->OnMousePressed(Mouse(ui::EventType::kMousePressed, 20.7f, 30.2f)));
  EXPECT_TRUE(delegate_.moves.empty());

  // The pill follows the pointer, so the pointer stays at the same point of
  // the pill while the screen distance adds up.
  EXPECT_TRUE(
      pill_->OnMouseDragged(Mouse(ui::EventType::kMouseDragged, 30.9f, 25.0f)));
  EXPECT_TRUE(
      pill_->OnMouseDragged(Mouse(ui::EventType::kMouseDragged, 23.0f, 32.5f)));
  EXPECT_EQ(delegate_.moves, (std::vector<gfx::Vector2d>{gfx::Vector2d(10, -5),
                                                         gfx::Vector2d(3, 2)}));
  EXPECT_EQ(widget_->GetWindowBoundsInScreen().origin(), gfx::Point(213, 297));
}

// These events enter at the widget and are routed by hit testing to the caption box. The box must
// leave the press unhandled for it to reach the pill, which then receives the drag too.
TEST_F(CaptionPillViewTest, DragFromTheCaptionBoxReachesThePill) {
  pill_->box()->SetCaption({u"namaste", u""}, {}, u"", u"");
  // The box was hidden until it got its caption, so it needs a layout before its centre means
  // anything.
  widget_->LayoutRootViewIfNecessary();
  const gfx::Point start = pill_->box()->bounds().CenterPoint();
  ui::MouseEvent press =
      Mouse(ui::EventType::kMousePressed, start.x(), start.y());
  widget_->OnMouseEvent(&press);
  ui::MouseEvent drag =
      Mouse(ui::EventType::kMouseDragged, start.x() + 7, start.y() + 4);
  widget_->OnMouseEvent(&drag);
  EXPECT_EQ(delegate_.moves, (std::vector<gfx::Vector2d>{gfx::Vector2d(7, 4)}));
}

// The gap of 8 exists only while the box is visible: a hidden box leaves the header at the top and
// adds nothing to the preferred height.
TEST_F(CaptionPillViewTest, BoxStacksAboveTheCentredHeader) {
  widget_->LayoutRootViewIfNecessary();
  const gfx::Rect header_alone = pill_->header()->bounds();
  EXPECT_EQ(header_alone.y(), 0);
  EXPECT_EQ(pill_->GetPreferredSize().height(), header_alone.height());

  pill_->box()->SetCaption({u"namaste", u""}, {}, u"", u"");
  // Sizing the window to the preferred size leaves no spare height that could blur the stacking
  // sums below.
  widget_->SetBounds(
      gfx::Rect(gfx::Point(200, 300), pill_->GetPreferredSize()));
  widget_->LayoutRootViewIfNecessary();
  const gfx::Rect box = pill_->box()->bounds();
  const gfx::Rect header = pill_->header()->bounds();
  EXPECT_EQ(box.y(), 0);
  EXPECT_EQ(header.y(), box.bottom() + 8);
  EXPECT_EQ(header.x(), (pill_->width() - header.width()) / 2);
  EXPECT_EQ(pill_->GetPreferredSize().height(),
            box.height() + 8 + header.height());

  // The header's insets: 6 above and below the tallest child.
  int tallest = 0;
  // Hidden children do not count towards the row's height. If the tallest visible child were 32
  // high, the header would be 44.
  for (views::View* child : pill_->header()->children()) {
    if (child->GetVisible()) {
      tallest = std::max(tallest, child->GetPreferredSize().height());
    }
  }
  EXPECT_EQ(header.height(), 6 + tallest + 6);
  EXPECT_EQ(pill_->progress_bar_for_testing()->GetPreferredSize(),
            gfx::Size(90, 4));
}

TEST_F(CaptionPillViewTest, CloseButtonNamesItsAction) {
  auto* close = static_cast<views::Button*>(close_button());
  EXPECT_EQ(close->GetTooltipText(), Message(IDS_WELM_CAPTION_PILL_TURN_OFF));
  EXPECT_EQ(close->GetAccessibleName(),
            Message(IDS_WELM_CAPTION_PILL_TURN_OFF));
  // The language button's text is the current language, so its accessible name has to say
  // separately what the button chooses.
  EXPECT_EQ(pill_->language_button_for_testing()->GetAccessibleName(),
            Message(IDS_WELM_CAPTION_PILL_SPOKEN_LANGUAGE));
}

// Each call here changes what the header shows, and the status row is removed before SetNotice
// because a notice set under it would stay hidden. The counter lives on the stack and must be
// removed before the test ends, since the pill outlives it.
TEST_F(CaptionPillViewTest, SettersReportAChangedPreferredSize) {
  PreferredSizeCounter counter;
  pill_->AddObserver(&counter);
  int seen = counter.count;
  pill_->SetStatus(PillStatus{u"Downloading", 0.5, false, false});
  EXPECT_GT(counter.count, seen);
  seen = counter.count;
  pill_->SetStatus(std::nullopt);
  EXPECT_GT(counter.count, seen);
  seen = counter.count;
  pill_->SetNotice(u"Not supported");
  EXPECT_GT(counter.count, seen);
  seen = counter.count;
  pill_->SetUnavailable(true);
  EXPECT_GT(counter.count, seen);
  pill_->RemoveObserver(&counter);
}

// The second press is (45, 4) away from the first, yet nothing moves: a press starts a new drag
// and is not measured against the last one.
TEST_F(CaptionPillViewTest, PressWithoutDragMovesNothing) {
  pill_->OnMousePressed(Mouse(ui::EventType::kMousePressed, 5.0f, 5.0f));
  pill_->OnMousePressed(Mouse(ui::EventType::kMousePressed, 50.0f, 9.0f));
  EXPECT_TRUE(delegate_.moves.empty());
  EXPECT_EQ(widget_->GetWindowBoundsInScreen().origin(), gfx::Point(200, 300));
}

}  // namespace
}  // namespace welm_captions
