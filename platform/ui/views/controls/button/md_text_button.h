// Stand-in for the platform's views::MdTextButton: a label button in one of
// the button styles (default, prominent, tonal, text), centred, with a
// rounded look whose colours follow the style.
#ifndef UI_VIEWS_CONTROLS_BUTTON_MD_TEXT_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_MD_TEXT_BUTTON_H_

#include <optional>

#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/base/ui_base_types.h"
#include "ui/views/controls/button/label_button.h"

namespace views {

class MdTextButton : public LabelButton {
  METADATA_HEADER(MdTextButton, LabelButton)

 public:
  static constexpr float kDefaultCornerRadius = 8.0f;

  explicit MdTextButton(PressedCallback callback = PressedCallback(),
                        const std::u16string& text = std::u16string(),
                        int button_context = style::CONTEXT_BUTTON_MD);
  MdTextButton(const MdTextButton&) = delete;
  MdTextButton& operator=(const MdTextButton&) = delete;
  ~MdTextButton() override;

  void SetStyle(ui::ButtonStyle button_style);
  ui::ButtonStyle GetStyle() const { return style_; }
  void SetCornerRadius(std::optional<float> radius);
  float GetCornerRadiusValue() const;
  void SetCustomPadding(const std::optional<gfx::Insets>& padding);

 private:
  void UpdateLook();

  ui::ButtonStyle style_ = ui::ButtonStyle::kDefault;
  std::optional<float> corner_radius_;
  std::optional<gfx::Insets> custom_padding_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_MD_TEXT_BUTTON_H_
