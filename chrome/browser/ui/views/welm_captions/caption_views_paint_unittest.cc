// The caption views as painted: the pixels their looks fix.
#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_button_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_view.h"
#include "gtest/gtest.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/color/color_id.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/widget/widget.h"

namespace welm_captions {
namespace {

// Expected colours are resolved from the same ids through the default provider, so a palette
// change does not break the tests.
SkColor Palette(ui::ColorId id) {
  return ui::ColorProvider::GetDefault().GetColor(id);
}

// Premultiplied storage rounds translucent colours by a unit or so.
bool Near(SkColor a, SkColor b) {
  // Written with additions because the channels are unsigned and a negative difference would wrap.
  // The tolerance is 2 either way: 100 matches 102 but not 103.
  auto close = [](unsigned x, unsigned y) { return x + 2 >= y && y + 2 >= x; };
  return close(SkColorGetA(a), SkColorGetA(b)) &&
         close(SkColorGetR(a), SkColorGetR(b)) &&
         close(SkColorGetG(a), SkColorGetG(b)) &&
         close(SkColorGetB(a), SkColorGetB(b));
}

// A popup window holding `view` at `size`, painted.
template <typename T>
class Painted {
 public:
  // The widget takes ownership of the view, and view_ is kept for access. The window has its
  // bounds before the view arrives.
  Painted(std::unique_ptr<T> view, const gfx::Rect& bounds) {
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_POPUP);
    params.bounds = bounds;
    widget_.Init(std::move(params));
    view_ = widget_.SetContentsView(std::move(view));
  }
  T* view() { return view_; }
  // Returns a fresh canvas, so a test can change the view and paint again without old pixels
  // showing through.
  std::unique_ptr<gfx::Canvas> Paint() { return widget_.PaintToCanvas(); }

 private:
  // Declared before view_, so the plain pointer goes away before the widget destroys the view it
  // points to.
  views::Widget widget_;
  raw_ptr<T> view_ = nullptr;
};

// Satisfies the pill's need for a delegate; painting presses no buttons, so the empty bodies lose
// nothing.
class NoDelegate : public WelmCaptionPillView::Delegate {
 public:
  void ToggleTranslation() override {}
  void ShowLanguageMenu(views::View* anchor) override {}
  void TurnCaptionsOff() override {}
  void MovePillBy(const gfx::Vector2d& offset) override {}
  void OnStatusAction() override {}
  void OnDeclineDownload() override {}
  void ToggleHistory() override {}
  void OnNoticeClicked(views::View* anchor) override {}
};

TEST(CaptionViewsPaintTest, PillBoxAndHeaderFillTheirRoundedRectangles) {
  // Must outlive the pill, which holds a raw pointer to it, and so is declared first.
  NoDelegate delegate;
  Painted<WelmCaptionPillView> pill(
      std::make_unique<WelmCaptionPillView>(&delegate),
      gfx::Rect(0, 0, 500, 140));
  // Without a caption the box is hidden and would have no pixels to check.
  pill.view()->box()->SetCaption({u"hello", u""}, {}, u"", u"");
  const gfx::Size preferred = pill.view()->GetPreferredSize();
  std::unique_ptr<gfx::Canvas> canvas = pill.Paint();
  // Bounds are read after painting, so they are the ones the pixels were drawn with.
  const gfx::Rect box = pill.view()->box()->bounds();
  const gfx::Rect header = pill.view()->header()->bounds();
  // An empty rectangle would send the probes below to meaningless points, so the test stops here.
  // The height check likewise makes sure that the window does not cut the pill off.
  ASSERT_FALSE(box.IsEmpty());
  ASSERT_FALSE(header.IsEmpty());
  ASSERT_LE(preferred.height(), 140);

  // Inside the box, clear of text: its fixed translucent colour. Its corner
  // lies outside the radius of 10, and the pill paints no background there.
  EXPECT_TRUE(Near(canvas->GetPixel(box.x() + 5, box.CenterPoint().y()),
                   WelmCaptionBoxView::kBackgroundColor));
  EXPECT_TRUE(Near(canvas->GetPixel(box.x() + 10, box.y() + 1),
                   WelmCaptionBoxView::kBackgroundColor));
  EXPECT_EQ(canvas->GetPixel(box.x(), box.y()), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas->GetPixel(box.right() - 1, box.bottom() - 1),
            SK_ColorTRANSPARENT);
  // The centre of this pixel is 8.5 from the arc's centre on both axes, about 12 in all, and so
  // outside the radius of 10.
  EXPECT_EQ(canvas->GetPixel(box.x() + 1, box.y() + 1), SK_ColorTRANSPARENT);

  // The header row: the dialog colour inside a radius of 22 (capped by half
  // its height), nothing in its corners or between it and the box.
  EXPECT_EQ(canvas->GetPixel(header.CenterPoint().x(), header.y() + 1),
            Palette(ui::kColorDialogBackground));
  EXPECT_EQ(canvas->GetPixel(header.x(), header.y()), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas->GetPixel(header.x() + 2, header.bottom() - 2),
            SK_ColorTRANSPARENT);
  // Halfway down the gap of 8 between box and header.
  EXPECT_EQ(canvas->GetPixel(header.CenterPoint().x(), box.bottom() + 4),
            SK_ColorTRANSPARENT);
}

// A caption line's ink lies inside the box's insets (top 8, left 14, bottom
// 8, right 14), in every script the captions show, with and without a
// translation.
TEST(CaptionViewsPaintTest, CaptionTextLiesInsideTheBoxInsets) {
  struct Case {
    const char* name;
    std::u16string source;
    std::u16string translation;
  };
  const Case cases[] = {
      {"devanagari",
       u"\u0906\u091C \u0939\u092E \u0915\u094D\u0937\u0947\u0924\u094D\u0930 "
       u"\u0915\u0940 \u092C\u093E\u0924 \u0915\u0930\u0947\u0902\u0917\u0947",
       u""},
      {"tamil",
       u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD "
       u"\u0BA8\u0BA3\u0BCD\u0BAA\u0BB0\u0BCD\u0B95\u0BB3\u0BC7",
       u"Hello friends"},
      {"bengali with a long translation",
       u"\u0986\u09AE\u09B0\u09BE \u0995\u09BE\u09B2 \u0986\u09AC\u09BE\u09B0 "
       u"\u0995\u09A5\u09BE \u09AC\u09B2\u09AC",
       u"We will talk again tomorrow, after the meeting with the whole team "
       u"and everyone who could not join today"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The right size is not known until the caption is set, so the window starts at one pixel and
    // is resized to the preferred size below. The box then fills the canvas, and canvas
    // coordinates are box coordinates.
    Painted<WelmCaptionBoxView> painted(std::make_unique<WelmCaptionBoxView>(),
                                        gfx::Rect(0, 0, 1, 1));
    WelmCaptionBoxView* box = painted.view();
    box->SetCaption({c.source, u""}, {c.translation, u""}, u"", u"");
    ASSERT_TRUE(box->GetVisible());
    const gfx::Size size = box->GetPreferredSize();
    views::Widget* widget = box->GetWidget();
    widget->SetBounds(gfx::Rect(size));
    std::unique_ptr<gfx::Canvas> canvas = painted.Paint();

    gfx::Rect inside(size);
    // For a box of 200 by 40 this leaves x from 14 to 185 and y from 8 to 31, because Contains
    // excludes the right and bottom edges.
    inside.Inset(gfx::Insets::TLBR(8, 14, 8, 14));
    int ink = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const SkColor pixel = canvas->GetPixel(x, y);
        // Text is lighter than the dark fill.
        if (SkColorGetA(pixel) > 0 &&
            SkColorGetR(pixel) >
                SkColorGetR(WelmCaptionBoxView::kBackgroundColor) + 40) {
          ++ink;
          EXPECT_TRUE(inside.Contains(x, y)) << x << "," << y;
        }
      }
    }
    // If no text were drawn, the check inside the loop would never run and the case would pass;
    // this lower bound prevents that.
    EXPECT_GT(ink, 50);
  }
}

// Unshaped text would give one glyph for each code point, 3 here, and fail. Asking for fewer than
// 3, not exactly 1, leaves room for a font that builds the conjunct from two glyphs. The result
// depends on the label's font supporting the script.
TEST(CaptionViewsPaintTest, DevanagariCaptionIsShaped) {
  WelmCaptionBoxView box;
  box.SetCaption({u"\u0915\u094D\u0937", u""}, {}, u"", u"");
  const views::StyledLabel* line = box.top_label_for_testing();
  // क्ष: three code points, one conjunct.
  EXPECT_LT(gfx::ShapedGlyphCount(line->GetText(), line->GetFontAt(0)), 3);
}

TEST(CaptionViewsPaintTest, ButtonIsThirtyByTwentyTwoWithRoundedCorners) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    // The callback can be null because the button is painted but never pressed.
    auto view = std::make_unique<WelmCaptionButtonView>(
        views::Button::PressedCallback());
    view->SetOn(on);
    // Taken before the view is moved into the window, which is then made exactly this size so that
    // nothing is stretched.
    const gfx::Size size = view->GetPreferredSize();
    ASSERT_EQ(size, gfx::Size(30, 22));
    Painted<WelmCaptionButtonView> button(std::move(view), gfx::Rect(size));
    std::unique_ptr<gfx::Canvas> canvas = button.Paint();
    ASSERT_EQ(canvas->size(), gfx::Size(30, 22));

    // When on, border and fill share one colour and the button looks solid. When off, a
    // separator-coloured line surrounds the dialog colour.
    const SkColor border =
        Palette(on ? ui::kColorButtonBackgroundProminent : ui::kColorSeparator);
    const SkColor fill = Palette(on ? ui::kColorButtonBackgroundProminent
                                    : ui::kColorDialogBackground);
    // The edge probes sit at the middle of their sides, clear of the rounded corners; 29 is the
    // last column of 30. The fill probe at x = 2 is past the border and left of the area searched
    // for text.
    EXPECT_EQ(canvas->GetPixel(15, 0), border);
    EXPECT_EQ(canvas->GetPixel(0, 11), border);
    EXPECT_EQ(canvas->GetPixel(29, 11), border);
    EXPECT_EQ(canvas->GetPixel(2, 11), fill);
    // Corners of radius 6 leave the pixels by the corner empty.
    for (const gfx::Point corner : {gfx::Point(0, 0), gfx::Point(29, 0),
                                    gfx::Point(0, 21), gfx::Point(29, 21)}) {
      // A corner pixel's centre is 5.5 from the arc's centre on both axes, about 7.8 in all, and
      // so outside the radius of 6.
      EXPECT_EQ(canvas->GetPixel(corner.x(), corner.y()), SK_ColorTRANSPARENT)
          << corner.ToString();
    }
    // "CC" in the middle, in the text colour.
    const SkColor text = Palette(on ? ui::kColorButtonForegroundProminent
                                    : ui::kColorLabelForeground);
    // One matching pixel is enough, since antialiasing blends many glyph pixels with the fill. The
    // search covers x from 6 to 23 and y from 4 to 17, which keeps the border out, and stops at
    // the first match.
    bool found = false;
    for (int y = 4; y < 18 && !found; ++y) {
      for (int x = 6; x < 24 && !found; ++x) {
        found = Near(canvas->GetPixel(x, y), text);
      }
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace welm_captions
