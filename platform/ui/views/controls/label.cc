/*
 * Measures and draws text on one line or wrapped over several. GetLinesForWidth does the wrapping
 * for sizing and painting alike, so the lines counted match the lines drawn at the same width.
 * Setters that affect the size announce a new preferred size, while alignment, colour and elision
 * are only stored and read when the label is drawn.
 */
#include "ui/views/controls/label.h"

#include <algorithm>

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/text_utils.h"

namespace views {

Label::Label(const std::u16string& text, int text_context, int text_style)
    : text_(text),
      text_context_(text_context),
      text_style_(text_style),
      font_list_(style::GetFont(text_context, text_style)) {}

// The font comes from the caller. The context and style matter only later, when SetTextStyle with
// another style replaces that font.
Label::Label(const std::u16string& text, const CustomFont& font)
    : text_(text),
      text_context_(style::CONTEXT_LABEL),
      text_style_(style::STYLE_PRIMARY),
      font_list_(font.font_list) {}

Label::~Label() = default;

void Label::SetText(const std::u16string& text) {
  if (text == text_) {
    return;
  }
  text_ = text;
  PreferredSizeChanged();
}

void Label::SetFontList(const gfx::FontList& font_list) {
  if (font_list == font_list_) {
    return;
  }
  font_list_ = font_list;
  PreferredSizeChanged();
}

void Label::SetTextStyle(int style) {
  if (style == text_style_) {
    return;
  }
  text_style_ = style;
  // SetFontList announces the change, and only if the new style really has another font.
  SetFontList(style::GetFont(text_context_, text_style_));
}

void Label::SetEnabledColor(ui::ColorVariant color) {
  enabled_color_ = color;
}

std::optional<ui::ColorId> Label::GetEnabledColorId() const {
  return enabled_color_ ? enabled_color_->GetColorId() : std::nullopt;
}

SkColor Label::GetEnabledColor() const {
  // Resolved on each call, so the result follows the view's current colour provider rather than
  // the one present when the colour was set.
  const ui::ColorVariant color =
      enabled_color_.value_or(ui::ColorVariant(ui::kColorLabelForeground));
  return color.ResolveToSkColor(GetColorProvider());
}

void Label::SetHorizontalAlignment(gfx::HorizontalAlignment alignment) {
  horizontal_alignment_ = alignment;
}

void Label::SetMultiLine(bool multi_line) {
  if (multi_line == multi_line_) {
    return;
  }
  multi_line_ = multi_line;
  PreferredSizeChanged();
}

void Label::SetMaxLines(int max_lines) {
  if (max_lines == max_lines_) {
    return;
  }
  // 0 means no limit, and negative values count as 0.
  max_lines_ = std::max(max_lines, 0);
  PreferredSizeChanged();
}

void Label::SetLineHeight(int line_height) {
  if (line_height == line_height_) {
    return;
  }
  line_height_ = line_height;
  PreferredSizeChanged();
}

int Label::GetLineHeight() const {
  return LineHeight();
}

void Label::SetElideBehavior(gfx::ElideBehavior elide_behavior) {
  elide_behavior_ = elide_behavior;
}

void Label::SetMaximumWidth(int max_width) {
  if (max_width == max_width_) {
    return;
  }
  // 0 means no cap. The cap is used only for multi-line text without a fixed width.
  max_width_ = std::max(max_width, 0);
  PreferredSizeChanged();
}

void Label::SizeToFit(int fixed_width) {
  fixed_width_ = std::max(fixed_width, 0);
  PreferredSizeChanged();
}

int Label::LineHeight() const {
  // A set line height can only add room; it never squeezes lines below the font's height.
  return std::max(line_height_, font_list_.GetHeight());
}

std::vector<std::u16string> Label::GetLinesForWidth(int width) const {
  if (!multi_line_) {
    return {text_};
  }
  std::vector<std::u16string> lines = gfx::WrapText(text_, font_list_, width);
  if (max_lines_ > 0 && lines.size() > static_cast<size_t>(max_lines_)) {
    // Lines past the limit are dropped without an ellipsis.
    lines.resize(static_cast<size_t>(max_lines_));
  }
  return lines;
}

std::u16string Label::GetDisplayTextForTesting() const {
  const gfx::Rect contents = GetContentsBounds();
  if (multi_line_) {
    std::u16string shown;
    for (const std::u16string& line : GetLinesForWidth(contents.width())) {
      shown += (shown.empty() ? u"" : u"\n") + line;
    }
    return shown;
  }
  if (elide_behavior_ == gfx::NO_ELIDE) {
    return text_;
  }
  return gfx::ElideText(text_, font_list_, contents.width());
}

size_t Label::GetRequiredLines() const {
  return GetLinesForWidth(GetContentsBounds().width()).size();
}

std::u16string Label::GetTooltipText(const gfx::Point& p) const {
  return tooltip_text_;
}

gfx::Size Label::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  const gfx::Insets insets = GetInsets();
  if (!multi_line_) {
    return gfx::Size(gfx::GetStringWidth(text_, font_list_) + insets.width(),
                     LineHeight() + insets.height());
  }
  // A fixed width wins over both the maximum and the available width, and the insets are added to
  // it. Otherwise the widest line sets the width, and both limits include the insets: a widest
  // line of 300 with insets of 20, a maximum of 200 and 150 available goes to 180, then 130, and
  // comes out as 150 with the insets back on.
  int width = fixed_width_;
  if (width == 0) {
    int widest = 0;
    for (const std::u16string& line : gfx::WrapText(text_, font_list_, 0)) {
      widest = std::max(widest, gfx::GetStringWidth(line, font_list_));
    }
    width = widest;
    if (max_width_ > 0) {
      width = std::min(width, max_width_ - insets.width());
    }
    if (available_size.width().is_bounded()) {
      width = std::min(width, available_size.width().value() - insets.width());
    }
  }
  // Insets wider than a limit would otherwise leave a negative width.
  width = std::max(width, 0);
  const int lines = static_cast<int>(GetLinesForWidth(width).size());
  return gfx::Size(width + insets.width(),
                   lines * LineHeight() + insets.height());
}

int Label::GetHeightForWidth(int width) const {
  if (!multi_line_) {
    return LineHeight() + GetInsets().height();
  }
  const gfx::Insets insets = GetInsets();
  // The given width includes the insets, so they come off before wrapping.
  const int lines = static_cast<int>(
      GetLinesForWidth(std::max(width - insets.width(), 0)).size());
  return lines * LineHeight() + insets.height();
}

gfx::Size Label::GetMinimumSize() const {
  const gfx::Insets insets = GetInsets();
  if (text_.empty()) {
    return insets.size();
  }
  // One character (or the ellipsis) on one line.
  return gfx::Size(font_list_.GetCharacterWidth() + insets.width(),
                   LineHeight() + insets.height());
}

void Label::OnPaint(gfx::Canvas* canvas) {
  View::OnPaint(canvas);
  // Checked after View::OnPaint, so a label without text still gets its background and border.
  if (text_.empty()) {
    return;
  }
  const gfx::Rect contents = GetContentsBounds();
  std::vector<std::u16string> lines;
  if (multi_line_) {
    lines = GetLinesForWidth(contents.width());
  } else {
    // A single line is elided in the same way for every behaviour other than NO_ELIDE.
    lines.push_back(elide_behavior_ == gfx::NO_ELIDE
                        ? text_
                        : gfx::ElideText(text_, font_list_, contents.width()));
  }
  const int line_height = LineHeight();
  const int total = line_height * static_cast<int>(lines.size());
  int y = contents.y();
  if (vertical_alignment_ == gfx::ALIGN_MIDDLE) {
    // Three lines of 20 in contents 100 tall start 20 down when centred and 40 down at the bottom.
    // Lines taller in total than the contents make the shift negative, so the block starts above
    // them.
    y += (contents.height() - total) / 2;
  } else if (vertical_alignment_ == gfx::ALIGN_BOTTOM) {
    y += contents.height() - total;
  }
  const SkColor color = GetEnabledColor();
  for (const std::u16string& line : lines) {
    canvas->DrawStringRect(
        line, font_list_, color,
        gfx::Rect(contents.x(), y, contents.width(), line_height),
        horizontal_alignment_);
    y += line_height;
  }
}

BEGIN_METADATA(Label)
END_METADATA

}  // namespace views
