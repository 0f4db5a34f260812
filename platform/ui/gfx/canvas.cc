/*
 * Draws shapes, bitmaps and text into an in-memory Cairo image, which can then be read pixel by
 * pixel or encoded as PNG. Text goes from UTF-16 through ToUtf8() to a Pango layout with one set
 * of attributes per run, and DrawStyledLine() then shrinks, aligns and clips it to its box. All
 * text uses a process-wide font map restricted to a fixed list of files. Transform and clip
 * persist in the Cairo context between calls, so callers bracket their changes with Save() and
 * Restore().
 */
#include "ui/gfx/canvas.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"
#include "third_party/skia/include/core/SkBitmap.h"

namespace gfx {
namespace {

// File names are appended directly, so the trailing slash is required.
constexpr char kFontDirectory[] = "/usr/share/fonts/truetype/noto/";
// Latin first, then the Indic scripts the captions show.
constexpr const char* kFontFiles[] = {
    "NotoSans-Regular.ttf",
    "NotoSans-Bold.ttf",
    "NotoSansDevanagari-Regular.ttf",
    "NotoSansDevanagari-Bold.ttf",
    "NotoSansTamil-Regular.ttf",
    "NotoSansTamil-Bold.ttf",
    "NotoSansBengali-Regular.ttf",
    "NotoSansBengali-Bold.ttf",
    // Arrows and shapes the texts use, such as the menu affordance U+25BE.
    "NotoSansSymbols2-Regular.ttf",
};
// The order is the order of preference: a letter missing from the first family is looked for in
// the next.
constexpr char kFamilies[] =
    "Noto Sans,Noto Sans Devanagari,Noto Sans Tamil,Noto Sans Bengali,"
    "Noto Sans Symbols 2";
// A line never shrinks below this share of its size; the clip takes the rest.
constexpr double kMinimumShrink = 0.6;

std::vector<std::string> FontFiles() {
  std::vector<std::string> files;
  for (const char* name : kFontFiles) {
    const std::string path = std::string(kFontDirectory) + name;
    // Unreadable files are left out rather than failing, and FontMap() compares the count with the
    // full list to report them.
    if (access(path.c_str(), R_OK) != 0) {
      continue;
    }
    files.push_back(path);
  }
  return files;
}

// The process's one font map: only the pinned files, so text never depends
// on what else the machine has installed.
PangoFontMap* FontMap() {
  // The static initialiser runs once, even when several threads ask for the map at the same time.
  static PangoFontMap* const map = [] {
    // A newly created configuration lists no fonts, so it holds just the files added below.
    FcConfig* config = FcConfigCreate();
    const std::vector<std::string> files = FontFiles();
    if (files.size() != std::size(kFontFiles)) {
      LOG(ERROR) << "Fonts missing from " << kFontDirectory
                 << " (package fonts-noto-core): text is drawn with "
                 << files.size() << " of " << std::size(kFontFiles)
                 << " font files";
    }
    for (const std::string& file : files) {
      FcConfigAppFontAddFile(config,
                             reinterpret_cast<const FcChar8*>(file.c_str()));
    }
    // Made current before the font map exists, so that the thread Pango starts
    // to initialise fontconfig finds it and returns, rather than loading the
    // machine's configuration while this thread already uses fontconfig.
    if (!FcConfigSetCurrent(config)) {
      LOG(ERROR) << "The pinned font configuration could not be made current";
    }
    PangoFontMap* font_map =
        pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // Ties this map to the pinned configuration explicitly, besides making that configuration the
    // current one.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map), config);
    // Gives up this function's own reference; the font map holds one of its own.
    FcConfigDestroy(config);
    return font_map;
  }();
  return map;
}

// The caller owns the returned context and must release it with g_object_unref().
PangoContext* NewContext() {
  PangoContext* context = pango_font_map_create_context(FontMap());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // With hinting and metric rounding off, glyph shapes and widths scale evenly, which suits lines
  // that DrawStyledLine() shrinks.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // Allows fractional glyph positions, so advances are not rounded to whole pixels and the error
  // does not build up along a line.
  pango_context_set_round_glyph_positions(context, false);
  return context;
}

// The caller frees the result with pango_font_description_free().
PangoFontDescription* Description(const FontList& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, kFamilies);
  // An absolute size is in device units rather than points, so the screen resolution plays no
  // part. Pango counts in 1/1024 units: size 14 becomes 14336.
  pango_font_description_set_absolute_size(
      description, static_cast<double>(font.GetFontSize()) * PANGO_SCALE);
  // Weights outside 100 to 1000 are pulled to the nearest end before the cast to Pango's type.
  pango_font_description_set_weight(
      description, static_cast<PangoWeight>(std::clamp(
                       static_cast<int>(font.GetFontWeight()), 100, 1000)));
  pango_font_description_set_style(
      description, (font.GetFontStyle() & Font::ITALIC) ? PANGO_STYLE_ITALIC
                                                        : PANGO_STYLE_NORMAL);
  return description;
}

// UTF-8 of `text`, with the byte offset of every code unit (and of the end).
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(const std::u16string& text, std::vector<int>* offsets) {
  std::string out;
  // The extra entry holds the end offset, so a run that ends at text.size() can be looked up like
  // any other.
  offsets->assign(text.size() + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    (*offsets)[i] = static_cast<int>(out.size());
    char32_t c = text[i];
    // A high surrogate is joined only with a low one directly after it; the length test keeps the
    // look-ahead inside the text.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low half then gets the
      // same byte offset as the high half, since nothing has been written yet, so a run boundary
      // between the two never splits the UTF-8 sequence.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      (*offsets)[i] = static_cast<int>(out.size());
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // U+FFFD still yields valid UTF-8, which Pango requires; encoding the lone surrogate itself
      // would not.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Devanagari letters land here: U+0905 becomes E0 A4 85, so one code unit advances the byte
      // offset by three.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  offsets->back() = static_cast<int>(out.size());
  return out;
}

// `start` and `end` are byte offsets into the UTF-8 text, not UTF-16 indexes, and `end` is
// exclusive.
void AddRunAttributes(PangoAttrList* list,
                      const Canvas::TextRun& run,
                      int start,
                      int end) {
  auto add = [&](PangoAttribute* attribute) {
    // A new attribute covers the whole text until its range is narrowed. The list takes ownership
    // on insertion, so attributes are not freed here.
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
  };
  PangoFontDescription* description = Description(run.font);
  add(pango_attr_font_desc_new(description));
  // The attribute made its own copy of the description.
  pango_font_description_free(description);
  // Pango colour channels have 16 bits; multiplying by 257 maps 0 to 0 and 255 to 65535 exactly.
  add(pango_attr_foreground_new(
      static_cast<guint16>(SkColorGetR(run.color) * 257),
      static_cast<guint16>(SkColorGetG(run.color) * 257),
      static_cast<guint16>(SkColorGetB(run.color) * 257)));
  add(pango_attr_foreground_alpha_new(
      static_cast<guint16>(SkColorGetA(run.color) * 257)));
}

// A single-line layout of `text` with `runs`.
PangoLayout* MakeLayout(PangoContext* context,
                        const std::u16string& text,
                        const std::vector<Canvas::TextRun>& runs) {
  std::vector<int> offsets;
  const std::string utf8 = ToUtf8(text, &offsets);
  PangoLayout* layout = pango_layout_new(context);
  // Line breaks in the text are shown in the line instead of starting a new paragraph.
  pango_layout_set_single_paragraph_mode(layout, true);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoAttrList* list = pango_attr_list_new();
  if (!runs.empty()) {
    // The first run's style is laid under the whole text, so letters no run covers still get a
    // font and colour. The runs added next override it on their own ranges.
    AddRunAttributes(list, runs.front(), 0, static_cast<int>(utf8.size()));
  }
  for (const Canvas::TextRun& run : runs) {
    // Run limits are clamped to the text, so an end past the last letter means up to the end, and
    // a run starting past it is dropped.
    const size_t start = std::min(run.start, text.size());
    const size_t end = std::min(run.end, text.size());
    if (start < end) {
      AddRunAttributes(list, run, offsets[start], offsets[end]);
    }
  }
  pango_layout_set_attributes(layout, list);
  // The layout keeps its own reference to the list. The layout itself belongs to the caller.
  pango_attr_list_unref(list);
  return layout;
}

void SetSource(cairo_t* cr, SkColor color) {
  cairo_set_source_rgba(cr, SkColorGetR(color) / 255.0,
                        SkColorGetG(color) / 255.0, SkColorGetB(color) / 255.0,
                        SkColorGetA(color) / 255.0);
}

void RoundRectPath(cairo_t* cr,
                   double x,
                   double y,
                   double w,
                   double h,
                   double r) {
  // The radius is capped at half the shorter side so that opposite corners cannot overlap: a 20 by
  // 10 box asked for radius 8 gets 5.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  constexpr double kPi = std::numbers::pi;
  // Starts a separate outline, so no line is drawn from an earlier point and StrokeRoundRect() can
  // place two outlines in one path. The arcs run clockwise from the top right corner, and Cairo
  // joins them with the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Cairo may deliver the PNG in several pieces, so each call appends to the string behind
// `closure`.
cairo_status_t AppendToString(void* closure,
                              const unsigned char* data,
                              unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The native handles of one canvas. Each holds a reference taken in the constructor and released
// in the destructor.
struct Canvas::Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PangoContext* context = nullptr;
};

// Each side is at least one pixel: a request for 0 by 5 makes a 1 by 5 image, and `size_` records
// the adjusted size that GetPixel() checks against.
Canvas::Canvas(const Size& size)
    : size_(std::max(size.width(), 1), std::max(size.height(), 1)),
      cairo_(std::make_unique<Cairo>()) {
  cairo_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                               size_.width(), size_.height());
  // Too large an image leaves an error surface: drawing on it does nothing,
  // it reads as transparent and encodes to nothing.
  if (cairo_surface_status(cairo_->surface) != CAIRO_STATUS_SUCCESS) {
    LOG(ERROR) << "Cannot make a " << size_.ToString() << " picture: "
               << cairo_status_to_string(cairo_surface_status(cairo_->surface));
  }
  // For an error surface this returns a context in an error state rather than null, so the later
  // calls need no null checks.
  cairo_->cr = cairo_create(cairo_->surface);
  cairo_->context = NewContext();
}

Canvas::~Canvas() {
  g_object_unref(cairo_->context);
  cairo_destroy(cairo_->cr);
  cairo_surface_destroy(cairo_->surface);
}

void Canvas::Save() {
  // Saves the transform and clip together with source, line and fill settings. Each Save() needs
  // one matching Restore(); an unmatched Restore() puts the Cairo context into an error state,
  // after which it draws nothing.
  cairo_save(cairo_->cr);
}

void Canvas::Restore() {
  cairo_restore(cairo_->cr);
}

void Canvas::Translate(const Vector2d& offset) {
  // Offsets add up with earlier ones until a Restore().
  cairo_translate(cairo_->cr, offset.x(), offset.y());
}

void Canvas::ClipRect(const Rect& rect) {
  cairo_rectangle(cairo_->cr, rect.x(), rect.y(), rect.width(), rect.height());
  // The new clip is intersected with the current one, so it can only shrink; Restore() is the way
  // to widen it again.
  cairo_clip(cairo_->cr);
}

void Canvas::FillRect(const Rect& rect, SkColor color) {
  // A translucent colour is blended over what is already there rather than replacing it.
  SetSource(cairo_->cr, color);
  cairo_rectangle(cairo_->cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_fill(cairo_->cr);
}

void Canvas::FillRoundRect(const Rect& rect, float radius, SkColor color) {
  SetSource(cairo_->cr, color);
  RoundRectPath(cairo_->cr, rect.x(), rect.y(), rect.width(), rect.height(),
                radius);
  cairo_fill(cairo_->cr);
}

void Canvas::StrokeRoundRect(const Rect& rect,
                             float radius,
                             int thickness,
                             SkColor color) {
  if (thickness <= 0) {
    return;
  }
  // The outer path less the inner one, so the outline stays inside `rect`.
  cairo_t* cr = cairo_->cr;
  SetSource(cr, color);
  // With the even-odd rule, the area inside both outlines is left empty and just the ring is
  // filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  RoundRectPath(cr, rect.x(), rect.y(), rect.width(), rect.height(), radius);
  // The inner radius shrinks with the inset, which keeps the ring even at the corners: for a 100
  // by 40 box with radius 8 and thickness 2, the inner outline is 96 by 36 with radius 6.
  RoundRectPath(cr, rect.x() + thickness, rect.y() + thickness,
                rect.width() - 2 * thickness, rect.height() - 2 * thickness,
                std::max(0.0f, radius - thickness));
  cairo_fill(cr);
  // The fill rule stays set in the context, so it is put back for the fills that follow.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Canvas::FillCircle(int center_x,
                        int center_y,
                        float radius,
                        SkColor color) {
  SetSource(cairo_->cr, color);
  cairo_new_sub_path(cairo_->cr);
  cairo_arc(cairo_->cr, center_x, center_y, radius, 0, 2 * std::numbers::pi);
  cairo_fill(cairo_->cr);
}

void Canvas::DrawLine(int x0,
                      int y0,
                      int x1,
                      int y1,
                      float width,
                      SkColor color) {
  SetSource(cairo_->cr, color);
  cairo_set_line_width(cairo_->cr, width);
  cairo_set_line_cap(cairo_->cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cairo_->cr, x0, y0);
  cairo_line_to(cairo_->cr, x1, y1);
  cairo_stroke(cairo_->cr);
}

void Canvas::StrokeArc(int center_x,
                       int center_y,
                       float radius,
                       float start_degrees,
                       float end_degrees,
                       float width,
                       SkColor color) {
  // Angles start at three o'clock and grow clockwise, because y points down: 270 to 360 strokes
  // the top right quarter. An end below the start is advanced by full turns until it is larger.
  constexpr double kRadians = std::numbers::pi / 180;
  SetSource(cairo_->cr, color);
  cairo_set_line_width(cairo_->cr, width);
  cairo_set_line_cap(cairo_->cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_sub_path(cairo_->cr);
  cairo_arc(cairo_->cr, center_x, center_y, radius, start_degrees * kRadians,
            end_degrees * kRadians);
  cairo_stroke(cairo_->cr);
}

void Canvas::DrawBitmap(const SkBitmap& bitmap,
                        int x,
                        int y,
                        int width,
                        int height) {
  if (bitmap.drawsNothing() || width <= 0 || height <= 0) {
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height());
  // Cairo requires a flush before its pixels are touched directly, and the matching mark_dirty
  // after writing tells it to drop anything cached.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  // There is no pixel data when the surface could not be made; the bitmap is then skipped.
  if (!data) {
    cairo_surface_destroy(image);
    return;
  }
  const int stride = cairo_image_surface_get_stride(image);
  for (int row = 0; row < bitmap.height(); ++row) {
    // The stride is in bytes and may exceed four times the width, so each row is located from it
    // before the cast.
    auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
    for (int col = 0; col < bitmap.width(); ++col) {
      const uint8_t* p = bitmap.getAddr(col, row);
      // The source bytes are read as blue, green, red, alpha with colours not multiplied by alpha,
      // while Cairo's format wants them premultiplied. A channel of 200 at alpha 128 is stored as
      // 200 * 128 / 255 = 100, rounded down.
      const uint32_t a = p[3];
      out[col] = (a << 24) | ((p[2] * a / 255) << 16) |
                 ((p[1] * a / 255) << 8) | (p[0] * a / 255);
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_t* cr = cairo_->cr;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Maps source pixels to the requested size: a 32 by 32 bitmap drawn at 16 by 16 gets a factor of
  // 0.5 on both axes. The surrounding save and restore keep this scale from leaking into later
  // drawing.
  cairo_scale(cr, static_cast<double>(width) / bitmap.width(),
              static_cast<double>(height) / bitmap.height());
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void Canvas::DrawStringRect(const std::u16string& text,
                            const FontList& font,
                            SkColor color,
                            const Rect& rect,
                            HorizontalAlignment alignment) {
  // A single run over the whole text lets both entry points share one layout path.
  DrawStyledLine(text, {TextRun{0, text.size(), font, color}}, rect, alignment);
}

void Canvas::DrawStyledLine(const std::u16string& text,
                            const std::vector<TextRun>& runs,
                            const Rect& rect,
                            HorizontalAlignment alignment) {
  if (text.empty() || runs.empty() || rect.IsEmpty()) {
    return;
  }
  cairo_t* cr = cairo_->cr;
  // Brings the shared Pango context in line with the current transform before the text is
  // measured.
  pango_cairo_update_context(cr, cairo_->context);
  PangoLayout* layout = MakeLayout(cairo_->context, text, runs);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  double scale = 1.0;
  if (width > rect.width()) {
    // Text 200 wide in a box of 150 is scaled by 0.75. Text 300 wide would need 0.5 but stops at
    // 0.6, leaving it 180 wide with 30 cut off by the clip.
    scale = std::max(kMinimumShrink, rect.width() / width);
  }
  double x = rect.x();
  if (alignment == ALIGN_CENTER) {
    x += (rect.width() - width * scale) / 2;
  } else if (alignment == ALIGN_RIGHT) {
    x += rect.width() - width * scale;
  }
  // When the line is still too wide at the smallest scale, centring or right alignment would start
  // it left of the box. Pinning it to the left edge keeps the start of the text visible and cuts
  // the end.
  x = std::max<double>(x, rect.x());
  // The baseline sits where the first run's own font centres in the box, so
  // a line keeps its place whatever fallback fonts its letters take.
  PangoFontDescription* description = Description(runs.front().font);
  PangoFontMetrics* metrics = pango_context_get_metrics(
      cairo_->context, description, pango_language_from_string("en"));
  const double ascent =
      static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
  const double descent =
      static_cast<double>(pango_font_metrics_get_descent(metrics)) /
      PANGO_SCALE;
  pango_font_metrics_unref(metrics);
  pango_font_description_free(description);
  const double baseline =
      static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // Centres the first font's ascent and descent, then corrects for the layout's own baseline. In a
  // box 20 high with ascent 12, descent 4 and a layout baseline of 14, y is 2 + (12 - 14) = 0, so
  // the baseline lands at 14, the same place as with a layout baseline of 12.
  const double y = rect.y() + (rect.height() - (ascent + descent) * scale) / 2 +
                   (ascent - baseline) * scale;
  cairo_save(cr);
  // The clip is set before the move and the scale, so it is the caller's box in the caller's
  // coordinates.
  cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // The transform has changed since the layout was made, so the layout is refreshed before it is
  // shown.
  pango_cairo_update_layout(cr, layout);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

SkColor Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height()) {
    return SK_ColorTRANSPARENT;
  }
  // Finishes pending drawing so that the memory read below is up to date.
  cairo_surface_flush(cairo_->surface);
  const unsigned char* data = cairo_image_surface_get_data(cairo_->surface);
  if (!data) {
    return SK_ColorTRANSPARENT;
  }
  const int stride = cairo_image_surface_get_stride(cairo_->surface);
  const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
  const uint32_t a = p >> 24;
  // Also keeps the division by alpha below from dividing by zero.
  if (a == 0) {
    return SK_ColorTRANSPARENT;
  }
  auto unpremultiply = [a](uint32_t c) {
    // Undoes the premultiplication with rounding, capped at 255. Precision lost in storage does
    // not come back: a channel of 200 at alpha 128 was stored as 100 and reads as (25500 + 64) /
    // 128 = 199.
    return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
  };
  return SkColorSetARGB(a, unpremultiply((p >> 16) & 0xFF),
                        unpremultiply((p >> 8) & 0xFF),
                        unpremultiply(p & 0xFF));
}

std::string Canvas::EncodePng() const {
  cairo_surface_flush(cairo_->surface);
  std::string png;
  if (cairo_surface_write_to_png_stream(cairo_->surface, &AppendToString,
                                        &png) != CAIRO_STATUS_SUCCESS) {
    // Any partial output is discarded, so an empty string is the one sign of failure that
    // WritePng() has to test.
    return std::string();
  }
  return png;
}

bool Canvas::WritePng(const base::FilePath& path) const {
  const std::string png = EncodePng();
  if (png.empty()) {
    LOG(ERROR) << "Could not encode the picture for " << path.value();
    return false;
  }
  return base::ImportantFileWriter::WriteFileAtomically(path, png);
}

namespace {

// The glyphs the shaper makes of `text`, and how many of them no pinned font
// has.
std::pair<int, int> Shape(const std::u16string& text, const FontList& font) {
  // A context of its own lets text be measured without a Canvas, using the same fonts and options
  // as drawing.
  PangoContext* context = NewContext();
  PangoLayout* layout =
      MakeLayout(context, text, {Canvas::TextRun{0, text.size(), font}});
  int glyphs = 0;
  int missing = 0;
  // The lines and runs belong to the layout, so they are only walked, not freed, and must not be
  // used after it is released.
  for (GSList* line = pango_layout_get_lines_readonly(layout); line;
       line = line->next) {
    for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run;
         run = run->next) {
      const PangoGlyphString* string =
          static_cast<PangoGlyphItem*>(run->data)->glyphs;
      // Glyphs are not letters: ligatures and combining marks can make this count differ from the
      // length of the text.
      glyphs += string->num_glyphs;
      for (int i = 0; i < string->num_glyphs; ++i) {
        // Pango sets this flag on a glyph when no available font covers the character.
        if (string->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
          ++missing;
        }
      }
    }
  }
  g_object_unref(layout);
  g_object_unref(context);
  return {glyphs, missing};
}

}  // namespace

int ShapedGlyphCount(const std::u16string& text, const FontList& font) {
  // Each call shapes the text afresh, so asking for both counts does the work twice.
  return Shape(text, font).first;
}

int MissingGlyphCount(const std::u16string& text, const FontList& font) {
  return Shape(text, font).second;
}

std::vector<std::string> PinnedFontFilesForTesting() {
  // Lists the files readable now, which may be fewer than the pinned list names.
  return FontFiles();
}

}  // namespace gfx
