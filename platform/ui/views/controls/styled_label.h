// Stand-in for the platform's views::StyledLabel: text in which ranges carry
// their own font and colour, word-wrapped to a width. Measured with
// gfx::FontList's fixed metric per code unit, each in its range's font; a
// line is as tall as its tallest font. Each line is painted into the box that
// metric gives it, every range in its own font and colour.
#ifndef UI_VIEWS_CONTROLS_STYLED_LABEL_H_
#define UI_VIEWS_CONTROLS_STYLED_LABEL_H_

#include <optional>
#include <string>
#include <vector>

#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/color/color_id.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/range/range.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/style/typography.h"
#include "ui/views/view.h"

namespace views {

class StyledLabel : public View {
  METADATA_HEADER(StyledLabel, View)

 public:
  struct RangeStyleInfo {
    RangeStyleInfo();
    RangeStyleInfo(const RangeStyleInfo&);
    RangeStyleInfo& operator=(const RangeStyleInfo&);
    ~RangeStyleInfo();

    std::optional<gfx::FontList> custom_font;
    std::optional<SkColor> override_color;
    std::optional<ui::ColorId> override_color_id;
    std::optional<int> text_style;
    std::u16string tooltip;
  };

  struct StyleRange {
    gfx::Range range;
    RangeStyleInfo style_info;
  };

  struct LineLayout {
    std::u16string text;
    // Where the line starts in the text.
    size_t start = 0;
    int width = 0;
    int height = 0;
  };

  StyledLabel();
  StyledLabel(const StyledLabel&) = delete;
  StyledLabel& operator=(const StyledLabel&) = delete;
  ~StyledLabel() override;

  // Also clears the style ranges.
  void SetText(std::u16string text);
  const std::u16string& GetText() const { return text_; }
  // Ranges must not overlap; a range past the text is clipped to it.
  void AddStyleRange(const gfx::Range& range, const RangeStyleInfo& style_info);
  void ClearStyleRanges();
  const std::vector<StyleRange>& style_ranges_for_testing() const {
    return style_ranges_;
  }

  void SetTextContext(int text_context);
  int GetTextContext() const { return text_context_; }
  void SetDefaultTextStyle(int text_style);
  int GetDefaultTextStyle() const { return default_text_style_; }
  void SetDefaultEnabledColorId(std::optional<ui::ColorId> color_id) {
    default_enabled_color_id_ = color_id;
  }
  void SetDisplayedOnBackgroundColor(std::optional<SkColor> color);
  // Transparent unless set.
  SkColor GetDisplayedOnBackgroundColor() const;
  void SetHorizontalAlignment(gfx::HorizontalAlignment alignment) {
    horizontal_alignment_ = alignment;
  }
  gfx::HorizontalAlignment GetHorizontalAlignment() const {
    return horizontal_alignment_;
  }
  void SetLineHeight(int line_height);
  int GetLineHeight() const { return line_height_; }
  void SetAutoColorReadabilityEnabled(bool enabled) {}

  // Preferred width becomes `fixed_width` and preferred height that of the
  // text wrapped to it; 0 goes back to the text's natural width.
  void SizeToFit(int fixed_width);

  // The font of the code unit at `position`.
  gfx::FontList GetFontAt(size_t position) const;
  // The lines the text takes at `width` (no wrapping for width <= 0).
  std::vector<LineLayout> GetLinesForWidth(int width) const;

  // View:
  int GetHeightForWidth(int width) const override;

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  gfx::FontList DefaultFont() const;
  SkColor GetColorAt(size_t position) const;
  int NaturalWidth() const;
  int HeightForContentWidth(int width) const;

  std::u16string text_;
  std::vector<StyleRange> style_ranges_;
  int text_context_ = style::CONTEXT_LABEL;
  int default_text_style_ = style::STYLE_PRIMARY;
  std::optional<ui::ColorId> default_enabled_color_id_;
  std::optional<SkColor> displayed_on_background_color_;
  gfx::HorizontalAlignment horizontal_alignment_ = gfx::ALIGN_LEFT;
  int line_height_ = 0;
  int fixed_width_ = 0;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_STYLED_LABEL_H_
