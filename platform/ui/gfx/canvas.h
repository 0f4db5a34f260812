// Stand-in for the platform's gfx::Canvas: draws into a 32-bit image in
// memory with Cairo, so views paint without a display. Text is laid out and
// shaped by Pango (HarfBuzz) in one pinned set of font files, never the
// machine's other fonts, so the same text gives the same pixels everywhere.
// Layout keeps gfx::FontList's fixed metric: a line of text is painted into
// the box that metric gave it, and a font that measures wider there is
// shrunk to fit. UI thread only.
#ifndef UI_GFX_CANVAS_H_
#define UI_GFX_CANVAS_H_

#include <memory>
#include <string>
#include <vector>

#include "third_party/skia/include/core/SkColor.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/gfx/text_constants.h"

class SkBitmap;

namespace base {
class FilePath;
}  // namespace base

namespace gfx {

class Canvas {
 public:
  // A run of a text line in its own font and colour; [start, end) in UTF-16
  // code units.
  struct TextRun {
    size_t start = 0;
    size_t end = 0;
    FontList font;
    SkColor color = SK_ColorBLACK;
  };

  // A transparent image of `size` (at least 1 x 1).
  explicit Canvas(const Size& size);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  Size size() const { return size_; }

  // Saves the transform and clip; Restore brings back the last saved.
  void Save();
  void Restore();
  void Translate(const Vector2d& offset);
  // Narrows the clip to `rect`.
  void ClipRect(const Rect& rect);

  void FillRect(const Rect& rect, SkColor color);
  void FillRoundRect(const Rect& rect, float radius, SkColor color);
  // A rounded outline `thickness` wide lying inside `rect`.
  void StrokeRoundRect(const Rect& rect,
                       float radius,
                       int thickness,
                       SkColor color);
  void FillCircle(int center_x, int center_y, float radius, SkColor color);
  void DrawLine(int x0, int y0, int x1, int y1, float width, SkColor color);
  // An arc from `start_degrees` to `end_degrees`, clockwise from 3 o'clock.
  void StrokeArc(int center_x,
                 int center_y,
                 float radius,
                 float start_degrees,
                 float end_degrees,
                 float width,
                 SkColor color);
  // Copies `bitmap` (RGBA bytes, unpremultiplied) with its top left at
  // `x`, `y`, scaled to `width` x `height`.
  void DrawBitmap(const SkBitmap& bitmap, int x, int y, int width, int height);

  // One line of text (no wrapping) in `rect`, vertically centred, aligned
  // horizontally as told; shrunk to the rect's width when wider.
  void DrawStringRect(const std::u16string& text,
                      const FontList& font,
                      SkColor color,
                      const Rect& rect,
                      HorizontalAlignment alignment);
  // The same with runs of their own font and colour; code units outside
  // every run take `runs`' first font and colour.
  void DrawStyledLine(const std::u16string& text,
                      const std::vector<TextRun>& runs,
                      const Rect& rect,
                      HorizontalAlignment alignment);

  // The colour of one pixel, unpremultiplied; transparent outside the image.
  SkColor GetPixel(int x, int y) const;
  // The image as PNG bytes.
  std::string EncodePng() const;
  // Writes the PNG atomically; false (and logs) on failure.
  bool WritePng(const base::FilePath& path) const;

 private:
  struct Cairo;

  Size size_;
  std::unique_ptr<Cairo> cairo_;
};

// How many glyphs the shaper makes of `text` in `font`: fewer than code
// points where a script joins letters into conjuncts.
int ShapedGlyphCount(const std::u16string& text, const FontList& font);
// How many of those glyphs none of the pinned fonts has (drawn as boxes).
int MissingGlyphCount(const std::u16string& text, const FontList& font);

// The font files text is drawn in, in fallback order; missing files are
// skipped (and logged once).
std::vector<std::string> PinnedFontFilesForTesting();

}  // namespace gfx

#endif  // UI_GFX_CANVAS_H_
