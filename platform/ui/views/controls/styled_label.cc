/*
 * Lays out and paints text whose font and colour can differ by character range. GetLinesForWidth
 * does the wrapping, and both the size calculations and OnPaint go through it, so measured and
 * painted lines follow the same rules. Fonts and colours are looked up per character by position
 * in the whole text. Style ranges belong to the current text: SetText drops them, so they must be
 * added after it.
 */
#include "ui/views/controls/styled_label.h"

#include <algorithm>
#include <utility>

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/canvas.h"

namespace views {

StyledLabel::RangeStyleInfo::RangeStyleInfo() = default;
StyledLabel::RangeStyleInfo::RangeStyleInfo(const RangeStyleInfo&) = default;
StyledLabel::RangeStyleInfo& StyledLabel::RangeStyleInfo::operator=(
    const RangeStyleInfo&) = default;
StyledLabel::RangeStyleInfo::~RangeStyleInfo() = default;

StyledLabel::StyledLabel() = default;
StyledLabel::~StyledLabel() = default;

void StyledLabel::SetText(std::u16string text) {
  // The same text still has to go through when ranges exist, because setting text also clears
  // them.
  if (text == text_ && style_ranges_.empty()) {
    return;
  }
  text_ = std::move(text);
  style_ranges_.clear();
  PreferredSizeChanged();
}

void StyledLabel::AddStyleRange(const gfx::Range& range,
                                const RangeStyleInfo& style_info) {
  // Ranges are cut to the text: with 10 characters, 8 to 15 is kept as 8 to 10, and 12 to 15
  // becomes empty and is dropped.
  const size_t start = std::min(range.GetMin(), text_.size());
  const size_t end = std::min(range.GetMax(), text_.size());
  if (start == end) {
    return;
  }
  StyleRange style_range{gfx::Range(start, end), style_info};
  // Keeps the ranges sorted by start; one with an equal start goes after those already there. The
  // lookups take the first range that covers a position, so this order decides between overlapping
  // ranges.
  const auto it = std::upper_bound(
      style_ranges_.begin(), style_ranges_.end(), start,
      [](size_t s, const StyleRange& r) { return s < r.range.start(); });
  style_ranges_.insert(it, std::move(style_range));
  PreferredSizeChanged();
}

void StyledLabel::ClearStyleRanges() {
  style_ranges_.clear();
  PreferredSizeChanged();
}

void StyledLabel::SetTextContext(int text_context) {
  text_context_ = text_context;
  PreferredSizeChanged();
}

void StyledLabel::SetDefaultTextStyle(int text_style) {
  default_text_style_ = text_style;
  PreferredSizeChanged();
}

void StyledLabel::SetDisplayedOnBackgroundColor(std::optional<SkColor> color) {
  displayed_on_background_color_ = color;
}

SkColor StyledLabel::GetDisplayedOnBackgroundColor() const {
  return displayed_on_background_color_.value_or(SK_ColorTRANSPARENT);
}

void StyledLabel::SetLineHeight(int line_height) {
  line_height_ = line_height;
  PreferredSizeChanged();
}

void StyledLabel::SizeToFit(int fixed_width) {
  fixed_width = std::max(fixed_width, 0);
  if (fixed_width == fixed_width_) {
    return;
  }
  fixed_width_ = fixed_width;
  PreferredSizeChanged();
}

gfx::FontList StyledLabel::DefaultFont() const {
  return style::GetFont(text_context_, default_text_style_);
}

gfx::FontList StyledLabel::GetFontAt(size_t position) const {
  for (const StyleRange& r : style_ranges_) {
    if (position >= r.range.start() && position < r.range.end()) {
      // A custom font beats a text style. A covering range with neither ends the search, and the
      // default font is used.
      if (r.style_info.custom_font) {
        return *r.style_info.custom_font;
      }
      if (r.style_info.text_style) {
        return style::GetFont(text_context_, *r.style_info.text_style);
      }
      break;
    }
  }
  return DefaultFont();
}

std::vector<StyledLabel::LineLayout> StyledLabel::GetLinesForWidth(
    int width) const {
  std::vector<LineLayout> lines;
  // A set line height can raise a line but not make it lower than the default font.
  const int default_height = std::max(line_height_, DefaultFont().GetHeight());
  LineLayout line{.start = 0, .height = default_height};
  // The last space of the current line, and the line's width up to it.
  std::optional<size_t> last_space;
  // Stores the characters from line.start up to but not including end, then starts a new line at
  // next_start. Width and height are measured again here because the scan may have gone past the
  // break.
  auto finish_line = [&](size_t end, size_t next_start) {
    line.text = text_.substr(line.start, end - line.start);
    line.width = 0;
    line.height = default_height;
    for (size_t i = line.start; i < end; ++i) {
      const gfx::FontList font = GetFontAt(i);
      line.width += font.GetCharacterWidth();
      line.height = std::max(line.height, font.GetHeight());
    }
    lines.push_back(line);
    line = LineLayout{.start = next_start, .height = default_height};
    last_space.reset();
  };
  int line_width = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == u'\n') {
      finish_line(i, i + 1);
      line_width = 0;
      continue;
    }
    const int advance = GetFontAt(i).GetCharacterWidth();
    // A width of 0 or less turns wrapping off. Requiring i > line.start puts at least one
    // character on each wrapped line, so the scan moves on even when a character is wider than the
    // limit. Spaces may run past the edge. With characters 10 wide and a width of 50, "ab cd ef"
    // breaks when it reaches "e", giving "ab cd" and "ef".
    if (width > 0 && line_width + advance > width && i > line.start &&
        text_[i] != u' ') {
      if (last_space && *last_space > line.start) {
        // Copied first because finish_line resets last_space. The loop's increment then resumes
        // just after the dropped space.
        const size_t space = *last_space;
        finish_line(space, space + 1);
        i = space;
      } else {
        // With no usable space the word is split before this character, and stepping back lets the
        // loop's increment visit it again on the new line.
        finish_line(i, i);
        --i;
      }
      line_width = 0;
      continue;
    }
    if (text_[i] == u' ') {
      last_space = i;
    }
    line_width += advance;
  }
  // Runs even when nothing is left, so empty text gives one empty line, as does the end of text
  // after a final newline.
  finish_line(text_.size(), text_.size());
  return lines;
}

int StyledLabel::NaturalWidth() const {
  int widest = 0;
  for (const LineLayout& line : GetLinesForWidth(0)) {
    widest = std::max(widest, line.width);
  }
  return widest;
}

int StyledLabel::HeightForContentWidth(int width) const {
  // Without this test, empty text would count as one line high.
  if (text_.empty()) {
    return 0;
  }
  int height = 0;
  for (const LineLayout& line : GetLinesForWidth(width)) {
    height += line.height;
  }
  return height;
}

gfx::Size StyledLabel::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  const gfx::Insets insets = GetInsets();
  // A fixed width includes the insets: 100 with insets of 8 leaves 92 for text. Without one, the
  // widest unwrapped line is used, cut to the available width.
  int width = fixed_width_ > 0 ? fixed_width_ - insets.width() : NaturalWidth();
  if (fixed_width_ == 0 && available_size.width().is_bounded()) {
    width = std::min(width, available_size.width().value() - insets.width());
  }
  width = std::max(width, 0);
  return gfx::Size(width + insets.width(),
                   HeightForContentWidth(width) + insets.height());
}

int StyledLabel::GetHeightForWidth(int width) const {
  const gfx::Insets insets = GetInsets();
  // At least 1 is passed because 0 would mean no wrapping, so a width used up by the insets still
  // wraps as tightly as possible.
  return HeightForContentWidth(std::max(width - insets.width(), 1)) +
         insets.height();
}

SkColor StyledLabel::GetColorAt(size_t position) const {
  const ui::ColorProvider* provider = GetColorProvider();
  for (const StyleRange& r : style_ranges_) {
    if (position >= r.range.start() && position < r.range.end()) {
      // A fixed colour beats a colour id, and a covering range with neither falls back to the
      // default colour.
      if (r.style_info.override_color) {
        return *r.style_info.override_color;
      }
      if (r.style_info.override_color_id) {
        return ui::ColorVariant(*r.style_info.override_color_id)
            .ResolveToSkColor(provider);
      }
      break;
    }
  }
  return ui::ColorVariant(
             default_enabled_color_id_.value_or(ui::kColorLabelForeground))
      .ResolveToSkColor(provider);
}

void StyledLabel::OnPaint(gfx::Canvas* canvas) {
  View::OnPaint(canvas);
  const gfx::Rect contents = GetContentsBounds();
  int y = contents.y();
  for (const LineLayout& line : GetLinesForWidth(contents.width())) {
    std::vector<gfx::Canvas::TextRun> runs;
    for (size_t i = 0; i < line.text.size(); ++i) {
      gfx::FontList font = GetFontAt(line.start + i);
      const SkColor color = GetColorAt(line.start + i);
      // Neighbouring characters with equal font and colour share a run. Run positions count from
      // the start of the line, while the lookups need line.start added. If just "cd" in "ab cd" is
      // coloured, the runs are 0 to 3 and 3 to 5.
      if (runs.empty() || runs.back().font != font ||
          runs.back().color != color) {
        runs.push_back({i, i + 1, std::move(font), color});
      } else {
        runs.back().end = i + 1;
      }
    }
    canvas->DrawStyledLine(
        line.text, runs,
        gfx::Rect(contents.x(), y, contents.width(), line.height),
        horizontal_alignment_);
    y += line.height;
  }
}

BEGIN_METADATA(StyledLabel)
END_METADATA

}  // namespace views
