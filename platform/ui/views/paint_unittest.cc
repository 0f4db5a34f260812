/*
 * Draws views, text and widgets into off-screen canvases and checks the pixels that come out,
 * without reference images. One helper finds the rectangle that was drawn on and another looks for
 * a pixel of a given kind. Text is judged by where its ink lies, by rough colour or by glyph
 * counts, because exact glyph pixels depend on the font and on blended edges. Each test builds its
 * own views and canvases.
 */
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/range/range.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

// Opaque and with no channel in common, so the colour thresholds below can tell the two apart even
// in partly blended pixels.
constexpr SkColor kRed = SkColorSetRGB(0xFF, 0, 0);
constexpr SkColor kBlue = SkColorSetRGB(0, 0, 0xFF);

// The smallest rectangle holding every pixel of `canvas` within `area` that
// differs from `ground`.
gfx::Rect InkBounds(const gfx::Canvas& canvas,
                    const gfx::Rect& area,
                    SkColor ground) {
  // Starts inside out, with left and top at the far edges and right and bottom at the near ones,
  // so the first differing pixel sets all four.
  int left = area.right(), top = area.bottom(), right = area.x(),
      bottom = area.y();
  for (int y = area.y(); y < area.bottom(); ++y) {
    for (int x = area.x(); x < area.right(); ++x) {
      if (canvas.GetPixel(x, y) != ground) {
        left = std::min(left, x);
        top = std::min(top, y);
        // Right and bottom are exclusive, hence the + 1: a single pixel at (3, 4) gives a 1x1
        // rectangle there.
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
  }
  // If no pixel differed, right is still at or left of left, and the result is an empty rectangle.
  return right <= left ? gfx::Rect()
                       : gfx::Rect(left, top, right - left, bottom - top);
}

// Takes a plain function pointer, so a lambda passed here can't capture anything. Stops at the
// first match; an empty area has none.
bool HasPixel(const gfx::Canvas& canvas,
              const gfx::Rect& area,
              bool (*match)(SkColor)) {
  for (int y = area.y(); y < area.bottom(); ++y) {
    for (int x = area.x(); x < area.right(); ++x) {
      if (match(canvas.GetPixel(x, y))) {
        return true;
      }
    }
  }
  return false;
}

TEST(PaintTest, RoundedBackgroundFillsInsideItsRadiusOnly) {
  View view;
  view.SetBounds(0, 0, 40, 30);
  view.SetBackground(CreateRoundedRectBackground(kRed, 10.0f));
  gfx::Canvas canvas(gfx::Size(40, 30));
  view.Paint(&canvas);

  EXPECT_EQ(canvas.GetPixel(20, 15), kRed);
  // With a radius of 10, the top-left arc meets the top edge at x = 10, so this pixel is already
  // fully covered. On the left edge the straight part runs from row 10 to row 20, which takes in
  // row 15.
  EXPECT_EQ(canvas.GetPixel(10, 0), kRed);
  EXPECT_EQ(canvas.GetPixel(0, 15), kRed);
  // The corners lie outside the arcs.
  for (const gfx::Point p :
       {gfx::Point(0, 0), gfx::Point(1, 1), gfx::Point(39, 0),
        gfx::Point(0, 29), gfx::Point(38, 28)}) {
    // Even (1, 1) is outside: its centre is about 12 from the arc's centre at (10, 10), further
    // than the radius of 10.
    EXPECT_EQ(canvas.GetPixel(p.x(), p.y()), SK_ColorTRANSPARENT)
        << p.ToString();
  }
}

TEST(PaintTest, BordersPaintTheirEdgesOverTheBackground) {
  struct Case {
    const char* name;
    // A maker rather than a finished border, because a unique_ptr in the const array below could
    // not be moved into the view.
    std::unique_ptr<Border> (*make)();
    gfx::Point edge;
    gfx::Point inside;
  };
  // `edge` is the innermost pixel of the line and `inside` the next one inwards, so both a line
  // too thin and a line too thick fail. A border 2 thick covers rows 0 and 1 and leaves row 2 to
  // the background. The rounded cases look at x = 20, well away from the corners.
  const Case cases[] = {
      {"rounded", [] { return CreateRoundedRectBorder(2, 6.0f, kBlue); },
       gfx::Point(20, 1), gfx::Point(20, 2)},
      {"solid sided top",
       [] {
         return CreateSolidSidedBorder(gfx::Insets::TLBR(1, 0, 0, 0), kBlue);
       },
       gfx::Point(0, 0), gfx::Point(0, 1)},
      {"padded keeps its line on the outer edge",
       [] {
         // The 5 of padding belongs between the line and the contents. If it lay outside the line,
         // row 0 would show the red background.
         return CreatePaddedBorder(CreateRoundedRectBorder(1, 6.0f, kBlue),
                                   gfx::Insets(5));
       },
       gfx::Point(20, 0), gfx::Point(20, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View view;
    view.SetBounds(0, 0, 40, 30);
    view.SetBackground(CreateSolidBackground(kRed));
    view.SetBorder(c.make());
    gfx::Canvas canvas(gfx::Size(40, 30));
    view.Paint(&canvas);
    EXPECT_EQ(canvas.GetPixel(c.edge.x(), c.edge.y()), kBlue);
    EXPECT_EQ(canvas.GetPixel(c.inside.x(), c.inside.y()), kRed);
  }
  // An empty border takes up space but draws nothing. This view has no background, so any ink
  // would have to come from the border.
  View view;
  view.SetBounds(0, 0, 40, 30);
  view.SetBorder(CreateEmptyBorder(4));
  gfx::Canvas canvas(gfx::Size(40, 30));
  view.Paint(&canvas);
  EXPECT_EQ(InkBounds(canvas, gfx::Rect(40, 30), SK_ColorTRANSPARENT),
            gfx::Rect());
}

TEST(PaintTest, ChildrenPaintAtTheirPlaceClippedToTheParent) {
  View parent;
  parent.SetBounds(10, 10, 30, 30);
  View* child = parent.AddChildView(std::make_unique<View>());
  // In the parent's coordinates. The parent covers 10 to 40 on the canvas, so the child would run
  // from 30 to 70 and is cut off at 40, which leaves the 10x10 square at (30, 30) expected below.
  child->SetBounds(20, 20, 40, 40);
  child->SetBackground(CreateSolidBackground(kRed));
  View* hidden = parent.AddChildView(std::make_unique<View>());
  hidden->SetBounds(0, 0, 10, 10);
  hidden->SetBackground(CreateSolidBackground(kBlue));
  // If it were painted, it would stretch the ink rectangle up to the parent's corner at (10, 10).
  hidden->SetVisible(false);
  gfx::Canvas canvas(gfx::Size(80, 80));
  parent.Paint(&canvas);
  EXPECT_EQ(InkBounds(canvas, gfx::Rect(80, 80), SK_ColorTRANSPARENT),
            gfx::Rect(30, 30, 10, 10));
}

TEST(PaintTest, LabelTextLiesInsideItsInsetsInItsColour) {
  for (const bool multi_line : {false, true}) {
    SCOPED_TRACE(multi_line);
    Label label(u"Hello world, painted");
    label.SetMultiLine(multi_line);
    label.SetBorder(CreateEmptyBorder(gfx::Insets::TLBR(6, 12, 6, 12)));
    label.SetEnabledColor(kBlue);
    label.SetHorizontalAlignment(gfx::ALIGN_LEFT);
    label.SetBackground(CreateSolidBackground(SK_ColorWHITE));
    // The insets take 24 of the width: 66 is left in the multi-line case, which forces the text to
    // wrap, and 176 in the single-line case.
    label.SetBounds(0, 0, multi_line ? 90 : 200, multi_line ? 80 : 40);
    gfx::Canvas canvas(label.size());
    label.Paint(&canvas);
    const gfx::Rect ink =
        InkBounds(canvas, label.GetLocalBounds(), SK_ColorWHITE);
    // Without ink the checks on its position and colour would say nothing, so the test stops here.
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(label.GetContentsBounds().Contains(ink)) << ink.ToString();
    // Glyph edges blend into the white ground, so this looks for a mostly blue pixel rather than
    // an exact one. White itself has a red value of 255 and doesn't match.
    EXPECT_TRUE(HasPixel(canvas, ink, [](SkColor c) {
      return SkColorGetB(c) > 200 && SkColorGetR(c) < 100;
    }));
    if (multi_line) {
      // Wrapped over more than one line.
      EXPECT_GT(ink.height(), label.font_list().GetHeight());
    }
  }
}

TEST(PaintTest, StyledLabelRangesKeepTheirColours) {
  StyledLabel label;
  label.SetText(u"settled draft");
  StyledLabel::RangeStyleInfo red;
  red.override_color = kRed;
  // The first 8 code units are "settled" and the space after it; the second range takes the 5 of
  // "draft". The ranges meet at 8 without overlapping.
  label.AddStyleRange(gfx::Range(0, 8), red);
  StyledLabel::RangeStyleInfo blue;
  blue.override_color = kBlue;
  // The larger font makes the ranges differ in size as well as colour, so each has to be measured
  // and drawn in its own font.
  blue.custom_font = gfx::FontList().DeriveWithSizeDelta(4);
  label.AddStyleRange(gfx::Range(8, 13), blue);
  label.SizeToPreferredSize();
  gfx::Canvas canvas(label.size());
  label.Paint(&canvas);
  // Every red pixel lies left of every blue one.
  int last_red = -1;
  // Both start at values that mean "none found". The two checks after the loop rule those out;
  // otherwise the final comparison would hold for a label that drew nothing.
  int first_blue = label.width();
  for (int y = 0; y < label.height(); ++y) {
    for (int x = 0; x < label.width(); ++x) {
      const SkColor c = canvas.GetPixel(x, y);
      // The label has no background, so glyph edges are partly transparent. Pixels this faint are
      // skipped rather than sorted by colour.
      if (SkColorGetA(c) < 100) {
        continue;
      }
      if (SkColorGetR(c) > 200 && SkColorGetB(c) < 60) {
        last_red = std::max(last_red, x);
      } else if (SkColorGetB(c) > 200 && SkColorGetR(c) < 60) {
        first_blue = std::min(first_blue, x);
      }
    }
  }
  EXPECT_GE(last_red, 0);
  EXPECT_LT(first_blue, label.width());
  EXPECT_LT(last_red, first_blue);
}

TEST(PaintTest, ShapingJoinsConjuncts) {
  const gfx::FontList font;
  // क + ् + ष is one conjunct glyph.
  EXPECT_LT(gfx::ShapedGlyphCount(u"\u0915\u094D\u0937", font), 3);
  // Latin letters stay one glyph each.
  EXPECT_EQ(gfx::ShapedGlyphCount(u"abc", font), 3);
}

TEST(PaintTest, PinnedFontsCoverTheCaptionScripts) {
  const gfx::FontList font;
  // Bold is checked as well, because another weight can come from another font file with its own
  // set of glyphs.
  const gfx::FontList bold = font.DeriveWithWeight(gfx::Font::Weight::BOLD);
  for (const std::u16string& text :
       {std::u16string(u"Hello, world"),
        std::u16string(u"\u0928\u092E\u0938\u094D\u0924\u0947"),
        std::u16string(u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD"),
        std::u16string(u"\u09A8\u09AE\u09B8\u09CD\u0995\u09BE\u09B0"),
        std::u16string(u"Hindi \u25BE")}) {
    EXPECT_EQ(gfx::MissingGlyphCount(text, font), 0);
    EXPECT_EQ(gfx::MissingGlyphCount(text, bold), 0);
  }
  // A script no pinned font has is drawn as boxes, whatever the machine has.
  EXPECT_GT(gfx::MissingGlyphCount(u"\u0E01\u0E02", font), 0);
}

// Pango's fontconfig start-up thread must find the pinned configuration
// current: otherwise it loads the machine's beside the painting thread.
TEST(PaintTest, PinnedFontsAreTheProcesssFontConfiguration) {
  // Uses a font before looking at the configuration, so the test doesn't rely on an earlier one
  // having done so.
  EXPECT_EQ(gfx::ShapedGlyphCount(u"abc", gfx::FontList()), 3);
  FcConfig* current = FcConfigGetCurrent();
  // Fontconfig keeps ownership of the sets it returns, so they are not freed here. A null set
  // counts as no system fonts.
  FcFontSet* system = FcConfigGetFonts(current, FcSetSystem);
  EXPECT_EQ(system ? system->nfont : 0, 0);
  FcFontSet* application = FcConfigGetFonts(current, FcSetApplication);
  ASSERT_NE(application, nullptr);
  // The set has an entry for each face, so the numbers agree when every pinned file was loaded and
  // holds a single face.
  EXPECT_EQ(static_cast<size_t>(application->nfont),
            gfx::PinnedFontFilesForTesting().size());
}

TEST(PaintTest, TextDrawsTheSameEveryTime) {
  // Each call starts with a fresh canvas, so the two pictures can differ only through state kept
  // outside it. Comparing the encoded bytes covers every pixel at once.
  auto draw = [] {
    gfx::Canvas canvas(gfx::Size(200, 30));
    canvas.DrawStringRect(u"\u0928\u092E\u0938\u094D\u0924\u0947 hello",
                          gfx::FontList(), SK_ColorBLACK, gfx::Rect(200, 30),
                          gfx::ALIGN_LEFT);
    return canvas.EncodePng();
  };
  EXPECT_EQ(draw(), draw());
}

TEST(PaintTest, TooWideTextShrinksIntoItsBox) {
  gfx::Canvas canvas(gfx::Size(100, 20));
  // The box runs from x = 10 to 70 on a canvas 100 wide, which leaves room on both sides for stray
  // ink to show up.
  canvas.DrawStringRect(u"a line far wider than its little box",
                        gfx::FontList(), SK_ColorBLACK,
                        gfx::Rect(10, 0, 60, 20), gfx::ALIGN_LEFT);
  const gfx::Rect ink =
      InkBounds(canvas, gfx::Rect(100, 20), SK_ColorTRANSPARENT);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_TRUE(gfx::Rect(10, 0, 60, 20).Contains(ink)) << ink.ToString();
}

TEST(PaintTest, WidgetPaintsItsViewsAndItsPopupsAtTheirPlaces) {
  // Declared before the popups parented to it, so it is destroyed after them.
  Widget window;
  Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                            Widget::InitParams::TYPE_WINDOW);
  params.bounds = gfx::Rect(100, 100, 60, 40);
  window.Init(std::move(params));
  View* contents = window.SetContentsView(std::make_unique<View>());
  contents->SetBackground(
      CreateThemedSolidBackground(ui::kColorDialogBackground));

  Widget popup;
  Widget::InitParams popup_params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                                  Widget::InitParams::TYPE_POPUP);
  popup_params.parent = window.GetNativeView();
  // Bounds are in the window's outer coordinates, not relative to it: (110, 120) less the window's
  // origin of (100, 100) puts the popup at (10, 20) on the canvas.
  popup_params.bounds = gfx::Rect(110, 120, 10, 10);
  popup.Init(std::move(popup_params));
  popup.SetContentsView(std::make_unique<View>())
      ->SetBackground(CreateSolidBackground(kRed));
  popup.ShowInactive();

  Widget hidden;
  Widget::InitParams hidden_params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                                   Widget::InitParams::TYPE_POPUP);
  hidden_params.parent = window.GetNativeView();
  hidden_params.bounds = gfx::Rect(130, 100, 10, 10);
  // Set up like the popup above but never shown, which is why its blue must not appear.
  hidden.Init(std::move(hidden_params));
  hidden.SetContentsView(std::make_unique<View>())
      ->SetBackground(CreateSolidBackground(kBlue));

  const std::unique_ptr<gfx::Canvas> canvas = window.PaintToCanvas();
  EXPECT_EQ(canvas->size(), gfx::Size(60, 40));
  // (5, 5) lies outside both popups, so the window's own contents show there.
  EXPECT_EQ(canvas->GetPixel(5, 5), ui::ColorProvider::GetDefault().GetColor(
                                        ui::kColorDialogBackground));
  // The middle of the shown popup, which covers 10 to 20 across and 20 to 30 down.
  EXPECT_EQ(canvas->GetPixel(15, 25), kRed);
  // The hidden popup would cover 30 to 40 across and 0 to 10 down, so the window's background here
  // shows that it was left out.
  EXPECT_EQ(canvas->GetPixel(35, 5), ui::ColorProvider::GetDefault().GetColor(
                                         ui::kColorDialogBackground));
}

TEST(PaintTest, TooLargeAPictureDrawsNothingAndWritesNothing) {
  // Each side fits in an int, but the area is 2^40 pixels, more than a 32-bit int can count.
  gfx::Canvas canvas(gfx::Size(1 << 20, 1 << 20));
  canvas.FillRect(gfx::Rect(10, 10), kRed);
  canvas.DrawStringRect(u"text", gfx::FontList(), kRed, gfx::Rect(40, 20),
                        gfx::ALIGN_LEFT);
  // Drawing and reading must still be possible on such a canvas: the calls have no effect and the
  // pixel reads as transparent.
  EXPECT_EQ(canvas.GetPixel(1, 1), SK_ColorTRANSPARENT);
  EXPECT_EQ(canvas.EncodePng(), "");
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  EXPECT_FALSE(canvas.WritePng(dir.GetPath().AppendASCII("big.png")));
  // A failed write must not leave an empty or partial file behind.
  EXPECT_FALSE(base::PathExists(dir.GetPath().AppendASCII("big.png")));
}

TEST(PaintTest, WritesAPngFile) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  gfx::Canvas canvas(gfx::Size(4, 3));
  canvas.FillRect(gfx::Rect(4, 3), kRed);
  const base::FilePath path = dir.GetPath().AppendASCII("out.png");
  ASSERT_TRUE(canvas.WritePng(path));
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(path, &bytes));
  // Every PNG file begins with these eight bytes. The rest depends on the encoder and is not
  // compared.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The directories in this path don't exist, and the write is expected to fail rather than create
  // them.
  EXPECT_FALSE(canvas.WritePng(dir.GetPath().AppendASCII("no/such/dir.png")));
}

}  // namespace
}  // namespace views
