/*
 * Checks the language summary against a table and the caption box through its two labels. The box
 * tests call SetCaption and then read back visibility, text and style ranges, which Ranges
 * converts into comparable StyleSpan values. A second fixture covers the remembered size by
 * showing a long line before a short one and then trying each event that should let the box
 * shrink. An observer counts preferred size notifications. The box is never placed in a widget, so
 * sizes come from GetPreferredSize and not from a layout pass.
 */
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"

#include <string>

#include <ostream>
#include <utility>
#include <vector>

#include "chrome/browser/welm_captions/call_language_state.h"
#include "gtest/gtest.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/range/range.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/view.h"
#include "ui/views/view_observer.h"

namespace welm_captions {
namespace {

// Route, kind and problem are plain numbers, so renumbering the enumerators makes the table fail
// even if the logic is unchanged.
struct SummaryCase {
  const char* name;
  uint32_t route;
  bool automatic;
  const char* language;
  const char* guess;
  bool os_translation_needs_install;
  int kind;
  int problem;
  const char* result_language;
};

// Several rows repeat a route with the install flag set. Only route 2 reacts to it, going from
// problem 0 to problem 4; a route that already has a problem keeps it, as route 3 keeps 3.
constexpr SummaryCase kSummaryCases[] = {
    {"nothing known", 0, true, "", "", false, 0, 0, ""},
    {"nothing known ignores the install flag", 0, true, "", "", true, 0, 0, ""},
    {"guess names the guess", 0, true, "", "ta", false, 2, 0, "ta"},
    {"guess ignores the install flag", 0, true, "", "ta", true, 2, 0, "ta"},
    {"own recogniser, automatic", 1, true, "hi", "", false, 1, 0, "hi"},
    {"own recogniser, declared", 1, false, "bn", "", false, 3, 0, "bn"},
    {"own recogniser ignores the install flag", 1, true, "hi", "", true, 1, 0,
     "hi"},
    {"settled language wins over a stale guess", 1, true, "hi", "ta", false, 1,
     0, "hi"},
    {"os speech", 2, true, "es", "", false, 1, 0, "es"},
    {"os speech, translation to install", 2, true, "es", "", true, 1, 4, "es"},
    {"os speech declared, translation to install", 2, false, "fr", "", true, 3,
     4, "fr"},
    {"os speech unavailable", 3, true, "en", "", false, 1, 3, "en"},
    {"os speech unavailable ignores the install flag", 3, false, "en", "", true,
     3, 3, "en"},
    {"indic without recogniser", 4, true, "mr", "", false, 1, 1, "mr"},
    {"indic without recogniser ignores the install flag", 4, true, "mr", "",
     true, 1, 1, "mr"},
    {"other language", 5, false, "sw", "", false, 3, 2, "sw"},
    {"other language ignores the install flag", 5, true, "sw", "", true, 1, 2,
     "sw"},
};

TEST(LanguageSummaryTest, Table) {
  for (const SummaryCase& c : kSummaryCases) {
    // Names the failing row in the output, since all rows share the same expectations.
    SCOPED_TRACE(c.name);
    CallLanguageState state;
    state.route = c.route;
    state.automatic = c.automatic;
    state.language = c.language;
    state.guess = c.guess;
    const CaptionLanguageInfo info =
        LanguageSummary(state, c.os_translation_needs_install);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.problem, c.problem);
    EXPECT_EQ(info.language, c.result_language);
  }
}

// One style range as the tests compare it: the range, its colour and the size
// delta of its font (0 when the range sets no font).
struct StyleSpan {
  size_t start;
  size_t end;
  SkColor color;
  int size_delta;
  // Tells a range without a font from one whose font happens to have the default size; both have a
  // size delta of 0.
  bool has_font;

  friend bool operator==(const StyleSpan&, const StyleSpan&) = default;
};

// Lets a failed comparison print readable ranges. The stream is set back to decimal after the
// colour, or the delta and later numbers would come out in hex.
std::ostream& operator<<(std::ostream& os, const StyleSpan& r) {
  return os << "[" << r.start << ", " << r.end << ") " << std::hex << r.color
            << std::dec << " delta " << r.size_delta
            << (r.has_font ? " font" : " no font");
}

// Recovers the delta by subtracting the default font size from the size of the range's font, so
// expectations hold whatever the default size is. A range without a colour override reads as
// colour 0.
std::vector<StyleSpan> Ranges(views::StyledLabel* label) {
  const int default_size = gfx::FontList().GetFontSize();
  std::vector<StyleSpan> ranges;
  for (const auto& style_range : label->style_ranges_for_testing()) {
    const auto& style = style_range.style_info;
    ranges.push_back({style_range.range.start(), style_range.range.end(),
                      style.override_color.value_or(0),
                      style.custom_font
                          ? style.custom_font->GetFontSize() - default_size
                          : 0,
                      style.custom_font.has_value()});
  }
  return ranges;
}

// Written out instead of taken from the view's constants, so a changed colour there fails these
// tests. kDraft also serves for hints, which have the same value.
constexpr SkColor kWhite = 0xFFFFFFFF;
constexpr SkColor kDraft = 0x99FFFFFF;
constexpr SkColor kSourceAbove = 0xB3FFFFFF;

CaptionLineText Line(std::u16string committed, std::u16string draft = u"") {
  return {std::move(committed), std::move(draft)};
}

// Stands for a missing source or translation. As a translation it keeps the box out of translation
// mode, because both its parts are empty.
const CaptionLineText kNone;

// Counts every notification, including those where the size stayed the same. The tests create it
// as a local, which is destroyed before the fixture's box, so each must remove it from the box
// before returning.
class PreferredSizeCounter : public views::ViewObserver {
 public:
  void OnViewPreferredSizeChanged(views::View* view) override { ++count; }
  int count = 0;
};

// Each test gets a newly built box, so no remembered size, mode or compact setting carries over
// from another test.
class CaptionBoxViewTest : public testing::Test {
 protected:
  views::StyledLabel* top() { return box_.top_label_for_testing(); }
  views::StyledLabel* bottom() { return box_.bottom_label_for_testing(); }

  WelmCaptionBoxView box_;
};

// The box must be hidden before the first SetCaption, and both labels must know the background
// colour they are drawn on.
TEST_F(CaptionBoxViewTest, StartsHiddenAndEmpty) {
  EXPECT_FALSE(box_.GetVisible());
  EXPECT_FALSE(bottom()->GetVisible());
  EXPECT_EQ(box_.remembered_size_for_testing(), gfx::Size());
  EXPECT_EQ(top()->GetDisplayedOnBackgroundColor(), 0xCC121214u);
  EXPECT_EQ(bottom()->GetDisplayedOnBackgroundColor(), 0xCC121214u);
  EXPECT_EQ(box_.GetInsets(), gfx::Insets::TLBR(8, 14, 8, 14));
}

// The cases run in turn on one box, so each also checks that the ranges of the case before it are
// gone. No range has a font, because the source line alone uses a delta of 0.
TEST_F(CaptionBoxViewTest, SourceLineSplitsCommittedAndDraft) {
  struct Case {
    const char* name;
    CaptionLineText line;
    std::u16string text;
    std::vector<StyleSpan> ranges;
  };
  const Case cases[] = {
      {"draft only", Line(u"", u"word"), u"word", {{0, 4, kDraft, 0, false}}},
      {"committed only", Line(u"Hello"), u"Hello", {{0, 5, kWhite, 0, false}}},
      {"committed and draft joined by one space",
       Line(u"Hello", u"wor"),
       u"Hello wor",
       {{0, 6, kWhite, 0, false}, {6, 9, kDraft, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box_.SetCaption(c.line, kNone, u"", u"");
    EXPECT_TRUE(box_.GetVisible());
    EXPECT_TRUE(top()->GetVisible());
    EXPECT_FALSE(bottom()->GetVisible());
    EXPECT_EQ(top()->GetText(), c.text);
    EXPECT_EQ(Ranges(top()), c.ranges);
  }
}

// Shows text first so that the change to hidden is tested, not just the initial state. An empty
// text must leave no style range behind.
TEST_F(CaptionBoxViewTest, EmptyCaptionHidesTheBox) {
  box_.SetCaption(Line(u"Hello"), kNone, u"", u"");
  box_.SetCaption(kNone, kNone, u"", u"");
  EXPECT_FALSE(box_.GetVisible());
  EXPECT_FALSE(top()->GetVisible());
  EXPECT_TRUE(Ranges(top()).empty());
}

// The joining space belongs to the committed part: "namaste " ends at 8 and "hello " at 6. The
// hint passed in is dropped because the translation needs the bottom label.
TEST_F(CaptionBoxViewTest, TranslationModeStylesBothLines) {
  box_.SetCaption(Line(u"namaste", u"dost"), Line(u"hello", u"friend"), u"",
                  u"hint");
  EXPECT_TRUE(box_.translation_mode_for_testing());
  EXPECT_TRUE(box_.GetVisible());
  EXPECT_EQ(top()->GetText(), u"namaste dost");
  EXPECT_EQ(Ranges(top()),
            (std::vector<StyleSpan>{{0, 8, kSourceAbove, -1, true},
                                    {8, 12, kDraft, -1, true}}));
  EXPECT_TRUE(bottom()->GetVisible());
  EXPECT_EQ(bottom()->GetText(), u"hello friend");
  EXPECT_EQ(Ranges(bottom()),
            (std::vector<StyleSpan>{{0, 6, kWhite, 3, true},
                                    {6, 12, kDraft, 3, true}}));
  EXPECT_EQ(box_.shown_translation(), u"hello friend");
  EXPECT_TRUE(box_.shown_hint().empty());
}

// The translation has no committed text, so this covers a draft switching the mode on and the
// bottom label alone making the box visible.
TEST_F(CaptionBoxViewTest, TranslationWithoutSourceShowsOnlyTheTranslation) {
  box_.SetCaption(kNone, Line(u"", u"hello"), u"", u"");
  EXPECT_TRUE(box_.GetVisible());
  EXPECT_FALSE(top()->GetVisible());
  EXPECT_TRUE(bottom()->GetVisible());
  EXPECT_EQ(Ranges(bottom()),
            (std::vector<StyleSpan>{{0, 5, kDraft, 3, true}}));
}

// The message wins although a source, a translation and a hint are all given. It is styled as
// committed text, one range over its 13 characters.
TEST_F(CaptionBoxViewTest, MessageReplacesSourceAndTranslation) {
  box_.SetCaption(Line(u"namaste"), Line(u"hello"), u"Not supported", u"hint");
  EXPECT_FALSE(box_.translation_mode_for_testing());
  EXPECT_TRUE(box_.GetVisible());
  EXPECT_EQ(top()->GetText(), u"Not supported");
  EXPECT_EQ(Ranges(top()), (std::vector<StyleSpan>{{0, 13, kWhite, 0, false}}));
  EXPECT_FALSE(bottom()->GetVisible());
  EXPECT_TRUE(box_.shown_hint().empty());
}

// The hint is a single range over its 18 characters. It shares the bottom label with translations,
// so the translation getter must stay empty here.
TEST_F(CaptionBoxViewTest, HintShowsUnderTheSourceLine) {
  box_.SetCaption(Line(u"Hello"), kNone, u"", u"Translation failed");
  EXPECT_TRUE(bottom()->GetVisible());
  EXPECT_EQ(bottom()->GetText(), u"Translation failed");
  EXPECT_EQ(Ranges(bottom()),
            (std::vector<StyleSpan>{{0, 18, kDraft, 0, false}}));
  EXPECT_EQ(box_.shown_hint(), u"Translation failed");
  EXPECT_TRUE(box_.shown_translation().empty());
}

// A hint only accompanies a source line. A hidden box must also remember no size, or the next
// caption would start too large.
TEST_F(CaptionBoxViewTest, HintAloneLeavesTheBoxHidden) {
  box_.SetCaption(kNone, kNone, u"", u"Translation failed");
  EXPECT_FALSE(box_.GetVisible());
  EXPECT_EQ(box_.remembered_size_for_testing(), gfx::Size());
}

TEST_F(CaptionBoxViewTest, CompactShowsNoSourceAboveTranslationAndNoHint) {
  box_.SetCompact(true);
  box_.SetCaption(Line(u"namaste"), Line(u"hello"), u"", u"");
  EXPECT_TRUE(box_.GetVisible());
  EXPECT_FALSE(top()->GetVisible());
  EXPECT_TRUE(bottom()->GetVisible());
  EXPECT_EQ(bottom()->GetText(), u"hello");

  // Leaving translation mode must bring back the top label that the compact translation hid;
  // compact suppresses the source only when it would sit above a translation.
  box_.SetCaption(Line(u"namaste"), kNone, u"", u"hint");
  EXPECT_TRUE(top()->GetVisible());
  EXPECT_FALSE(bottom()->GetVisible());
}

// Changing the setting alone leaves the labels as they were; the source line disappears only once
// a caption is set again.
TEST_F(CaptionBoxViewTest, CompactTakesEffectAtTheNextCaption) {
  box_.SetCaption(Line(u"namaste"), Line(u"hello"), u"", u"");
  box_.SetCompact(true);
  EXPECT_TRUE(top()->GetVisible());
  box_.SetCaption(Line(u"namaste"), Line(u"hello"), u"", u"");
  EXPECT_FALSE(top()->GetVisible());
}

// Repeating the caption must give two ranges again, neither lost nor doubled, and must not make
// the box grow.
TEST_F(CaptionBoxViewTest, SameCaptionTwiceRebuildsRangesAndKeepsSize) {
  box_.SetCaption(Line(u"Hello", u"wor"), kNone, u"", u"");
  const gfx::Size size = box_.GetPreferredSize();
  const std::vector<StyleSpan> ranges = Ranges(top());
  box_.SetCaption(Line(u"Hello", u"wor"), kNone, u"", u"");
  EXPECT_EQ(box_.GetPreferredSize(), size);
  EXPECT_EQ(Ranges(top()), ranges);
}

// Even a two-letter caption takes the full text width. The 28 is the left and right inset of 14
// each, giving 448 and then 348.
TEST_F(CaptionBoxViewTest, ShownBoxIsTheTextWidthPlusInsets) {
  box_.SetCaption(Line(u"Hi"), kNone, u"", u"");
  EXPECT_EQ(box_.GetPreferredSize().width(), 420 + 28);
  box_.SetCaption(kNone, kNone, u"", u"");
  box_.SetMaxTextWidth(320);
  box_.SetCaption(Line(u"Hi"), kNone, u"", u"");
  EXPECT_EQ(box_.GetPreferredSize().width(), 320 + 28);
}

// Adds helpers that bring the box into the state where its remembered size exceeds what its text
// needs.
class CaptionBoxRememberedSizeTest : public CaptionBoxViewTest {
 protected:
  // Has to be long enough to wrap at the default width of 420, or the long and short captions
  // would have the same height.
  static constexpr char16_t kLong[] =
      u"a caption that goes on and on for long enough to wrap over several "
      u"lines of the caption box at its widest, and then some more words";

  // Shows a long line and then a short one; the box keeps the long size.
  gfx::Size ShowLongThenShort() {
    box_.SetCaption(Line(kLong), kNone, u"", u"");
    const gfx::Size long_size = box_.GetPreferredSize();
    box_.SetCaption(Line(u"short"), kNone, u"", u"");
    EXPECT_EQ(box_.GetPreferredSize(), long_size);
    return long_size;
  }

  // Measures a separate box with no history, which gives the size the short line needs by itself.
  // It uses the default text width, so it compares only with a box at that width.
  gfx::Size ShortSize() {
    WelmCaptionBoxView fresh;
    fresh.SetCaption(Line(u"short"), kNone, u"", u"");
    return fresh.GetPreferredSize();
  }
};

TEST_F(CaptionBoxRememberedSizeTest, NeverShrinksWhileUpdating) {
  const gfx::Size long_size = ShowLongThenShort();
  // Confirms that the long line really is taller; otherwise the equality checks would hold even if
  // nothing were remembered.
  EXPECT_GT(long_size.height(), ShortSize().height());
  box_.SetCaption(Line(u"short", u"draft"), kNone, u"", u"");
  EXPECT_EQ(box_.GetPreferredSize(), long_size);
}

// The remembered size is checked while the box is empty, so the later shrinking can be traced to
// the empty update.
TEST_F(CaptionBoxRememberedSizeTest, ShrinksAfterEmptyUpdate) {
  ShowLongThenShort();
  box_.SetCaption(kNone, kNone, u"", u"");
  EXPECT_EQ(box_.remembered_size_for_testing(), gfx::Size());
  box_.SetCaption(Line(u"short"), kNone, u"", u"");
  EXPECT_EQ(box_.GetPreferredSize(), ShortSize());
}

// Switches into translation mode and back. The box stays visible throughout, so the shrinking
// comes from the mode change and not from an empty caption.
TEST_F(CaptionBoxRememberedSizeTest, ShrinksAfterModeSwitch) {
  ShowLongThenShort();
  box_.SetCaption(kNone, Line(u"hi"), u"", u"");
  box_.SetCaption(Line(u"short"), kNone, u"", u"");
  EXPECT_EQ(box_.GetPreferredSize(), ShortSize());
}

TEST_F(CaptionBoxRememberedSizeTest, ShrinksAfterWidthChangeOnly) {
  const gfx::Size long_size = ShowLongThenShort();
  // The width is already 420, so nothing may be forgotten. The real change to 320 below clears the
  // remembered size and applies to the text already shown, without another SetCaption.
  box_.SetMaxTextWidth(420);
  EXPECT_EQ(box_.remembered_size_for_testing(), long_size);
  EXPECT_EQ(box_.GetPreferredSize(), long_size);

  box_.SetMaxTextWidth(320);
  EXPECT_EQ(box_.remembered_size_for_testing(), gfx::Size());
  EXPECT_EQ(box_.GetPreferredSize().width(), 320 + 28);
}

TEST_F(CaptionBoxRememberedSizeTest, ShrinksAfterReset) {
  ShowLongThenShort();
  PreferredSizeCounter counter;
  // Added after the captions are set, so the exact count of 1 covers the reset alone.
  box_.AddObserver(&counter);
  box_.ResetRememberedSize();
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(box_.GetPreferredSize(), ShortSize());
  box_.RemoveObserver(&counter);
}

// Covers the cases where a notification could be missed: setting a width equal to the current one,
// and hiding the box. The checks ask for an increase, not an exact number, so a setter may notify
// more than once.
TEST_F(CaptionBoxViewTest, EverySetterReportsAChangedPreferredSize) {
  PreferredSizeCounter counter;
  box_.AddObserver(&counter);
  int seen = 0;
  box_.SetCaption(Line(u"Hello"), kNone, u"", u"");
  EXPECT_GT(counter.count, seen);
  seen = counter.count;
  box_.SetMaxTextWidth(420);
  EXPECT_GT(counter.count, seen);
  seen = counter.count;
  box_.SetCaption(kNone, kNone, u"", u"");
  EXPECT_GT(counter.count, seen);
  box_.RemoveObserver(&counter);
}

}  // namespace
}  // namespace welm_captions
