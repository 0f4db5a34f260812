/*
 * Gives a label button a background, border, padding and text colours that follow one of four
 * styles. The setters store the style, corner radius and padding, and UpdateLook then rebuilds the
 * whole look from all three. Text colours or a border set from outside therefore last only until
 * the next such rebuild.
 */
#include "ui/views/controls/button/md_text_button.h"

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/views/background.h"
#include "ui/views/border.h"

namespace views {
namespace {

constexpr gfx::Insets kDefaultPadding = gfx::Insets::VH(6, 16);

}  // namespace

MdTextButton::MdTextButton(PressedCallback callback,
                           const std::u16string& text,
                           int button_context)
    : LabelButton(std::move(callback), text, button_context) {
  SetHorizontalAlignment(gfx::ALIGN_CENTER);
  // SetStyle returns early for the style already held, so the default look has to be applied here.
  UpdateLook();
}

MdTextButton::~MdTextButton() = default;

void MdTextButton::SetStyle(ui::ButtonStyle button_style) {
  if (button_style == style_) {
    return;
  }
  style_ = button_style;
  UpdateLook();
}

void MdTextButton::SetCornerRadius(std::optional<float> radius) {
  corner_radius_ = radius;
  UpdateLook();
}

float MdTextButton::GetCornerRadiusValue() const {
  return corner_radius_.value_or(kDefaultCornerRadius);
}

void MdTextButton::SetCustomPadding(const std::optional<gfx::Insets>& padding) {
  custom_padding_ = padding;
  UpdateLook();
}

void MdTextButton::UpdateLook() {
  const gfx::Insets padding = custom_padding_.value_or(kDefaultPadding);
  const float radius = GetCornerRadiusValue();
  switch (style_) {
    case ui::ButtonStyle::kProminent:
      SetBackground(CreateRoundedRectBackground(
          ui::kColorButtonBackgroundProminent, radius));
      SetBorder(CreateEmptyBorder(padding));
      SetEnabledTextColors(ui::kColorButtonForegroundProminent);
      break;
    case ui::ButtonStyle::kTonal:
      SetBackground(CreateRoundedRectBackground(
          ui::kColorSubtleEmphasisBackground, radius));
      SetBorder(CreateEmptyBorder(padding));
      SetEnabledTextColors(ui::kColorButtonForeground);
      break;
    case ui::ButtonStyle::kText:
      // Clears the fill that an earlier style may have left behind.
      SetBackground(nullptr);
      SetBorder(CreateEmptyBorder(padding));
      SetEnabledTextColors(ui::kColorButtonForeground);
      break;
    case ui::ButtonStyle::kDefault:
      SetBackground(
          CreateRoundedRectBackground(ui::kColorButtonBackground, radius));
      // The outline takes 1 on each side, so the padding gives up 1 to keep the total equal to the
      // other styles: by default 1 + 5 = 6 vertically and 1 + 15 = 16 horizontally.
      SetBorder(CreatePaddedBorder(
          CreateRoundedRectBorder(1, radius, ui::kColorButtonBorder),
          padding - gfx::Insets(1)));
      SetEnabledTextColors(ui::kColorButtonForeground);
      break;
  }
  // SetEnabledTextColors leaves the disabled state out, so it is set here for all styles.
  SetTextColor(STATE_DISABLED, ui::kColorButtonForegroundDisabled);
}

BEGIN_METADATA(MdTextButton)
END_METADATA

}  // namespace views
