// Stand-in for the platform's views::Label: a run of text in one font and
// colour, on one line (elided to fit) or word-wrapped over several. Measured
// with gfx::FontList's fixed metric; each line is painted into the box that
// metric gives it.
#ifndef UI_VIEWS_CONTROLS_LABEL_H_
#define UI_VIEWS_CONTROLS_LABEL_H_

#include <optional>
#include <string>
#include <vector>

#include "third_party/skia/include/core/SkColor.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/color/color_id.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/style/typography.h"
#include "ui/views/view.h"

namespace views {

class Label : public View {
  METADATA_HEADER(Label, View)

 public:
  struct CustomFont {
    const gfx::FontList& font_list;
  };

  explicit Label(const std::u16string& text = std::u16string(),
                 int text_context = style::CONTEXT_LABEL,
                 int text_style = style::STYLE_PRIMARY);
  Label(const std::u16string& text, const CustomFont& font);
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;
  ~Label() override;

  void SetText(const std::u16string& text);
  const std::u16string& GetText() const { return text_; }

  const gfx::FontList& font_list() const { return font_list_; }
  void SetFontList(const gfx::FontList& font_list);
  int GetTextContext() const { return text_context_; }
  int GetTextStyle() const { return text_style_; }
  void SetTextStyle(int style);

  void SetEnabledColor(ui::ColorVariant color);
  void SetEnabledColorId(ui::ColorId color_id) { SetEnabledColor(color_id); }
  // The colour id set, if a colour id (not a fixed colour) was set.
  std::optional<ui::ColorId> GetEnabledColorId() const;
  // Resolved through the widget's colour provider (the default palette
  // outside a widget); kColorLabelForeground unless set.
  SkColor GetEnabledColor() const;
  void SetBackgroundColor(SkColor color) { background_color_ = color; }
  SkColor GetBackgroundColor() const { return background_color_; }
  void SetAutoColorReadabilityEnabled(bool enabled) {}

  void SetHorizontalAlignment(gfx::HorizontalAlignment alignment);
  gfx::HorizontalAlignment GetHorizontalAlignment() const {
    return horizontal_alignment_;
  }
  void SetVerticalAlignment(gfx::VerticalAlignment alignment) {
    vertical_alignment_ = alignment;
  }
  gfx::VerticalAlignment GetVerticalAlignment() const {
    return vertical_alignment_;
  }
  void SetMultiLine(bool multi_line);
  bool GetMultiLine() const { return multi_line_; }
  // 0: no limit.
  void SetMaxLines(int max_lines);
  int GetMaxLines() const { return max_lines_; }
  void SetLineHeight(int line_height);
  int GetLineHeight() const;
  void SetElideBehavior(gfx::ElideBehavior elide_behavior);
  gfx::ElideBehavior GetElideBehavior() const { return elide_behavior_; }
  void SetAllowCharacterBreak(bool allow) {}
  // A multi-line label wraps at this width when it is given no less (0: no
  // limit).
  void SetMaximumWidth(int max_width);
  int GetMaximumWidth() const { return max_width_; }
  // A multi-line label then prefers exactly this width.
  void SizeToFit(int fixed_width);
  void SetTooltipText(const std::u16string& tooltip_text) {
    tooltip_text_ = tooltip_text;
  }
  void SetSelectable(bool selectable) { selectable_ = selectable; }
  bool GetSelectable() const { return selectable_; }

  // The lines the text takes at `width` (one line unless multi-line).
  std::vector<std::u16string> GetLinesForWidth(int width) const;
  // The text as shown at the current width (elided on one line).
  std::u16string GetDisplayTextForTesting() const;
  size_t GetRequiredLines() const;

  // View:
  std::u16string GetTooltipText(const gfx::Point& p) const override;
  int GetHeightForWidth(int width) const override;
  gfx::Size GetMinimumSize() const override;

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  int LineHeight() const;

  std::u16string text_;
  int text_context_;
  int text_style_;
  gfx::FontList font_list_;
  std::optional<ui::ColorVariant> enabled_color_;
  SkColor background_color_ = SK_ColorTRANSPARENT;
  gfx::HorizontalAlignment horizontal_alignment_ = gfx::ALIGN_CENTER;
  gfx::VerticalAlignment vertical_alignment_ = gfx::ALIGN_MIDDLE;
  bool multi_line_ = false;
  int max_lines_ = 0;
  int line_height_ = 0;
  gfx::ElideBehavior elide_behavior_ = gfx::ELIDE_TAIL;
  int max_width_ = 0;
  int fixed_width_ = 0;
  std::u16string tooltip_text_;
  bool selectable_ = false;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_LABEL_H_
