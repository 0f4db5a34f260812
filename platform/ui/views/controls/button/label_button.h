// Stand-in for the platform's views::LabelButton: a button showing an
// optional image and a label, with text colours and images per state, a
// default border and horizontal alignment of its content.
#ifndef UI_VIEWS_CONTROLS_BUTTON_LABEL_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_LABEL_BUTTON_H_

#include <array>
#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/base/models/image_model.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/label.h"
#include "ui/views/style/typography.h"

namespace views {

class ImageView;

class LabelButton : public Button {
  METADATA_HEADER(LabelButton, Button)

 public:
  // The border every label button starts with.
  static constexpr gfx::Insets kDefaultBorderInsets = gfx::Insets::VH(5, 6);
  // Between the image and the label.
  static constexpr int kImageLabelSpacing = 8;

  explicit LabelButton(PressedCallback callback = PressedCallback(),
                       const std::u16string& text = std::u16string(),
                       int button_context = style::CONTEXT_BUTTON);
  LabelButton(const LabelButton&) = delete;
  LabelButton& operator=(const LabelButton&) = delete;
  ~LabelButton() override;

  virtual void SetText(const std::u16string& text);
  const std::u16string& GetText() const;
  Label* label() const { return label_; }
  ImageView* image_container_view() const { return image_; }

  void SetImageModel(ButtonState state,
                     const std::optional<ui::ImageModel>& image_model);
  // The state's own image, or the normal one when the state has none.
  ui::ImageModel GetImageModel(ButtonState state) const;
  bool HasImage(ButtonState state) const;

  void SetTextColor(ButtonState state, ui::ColorVariant color);
  void SetTextColorId(ButtonState state, ui::ColorId color_id) {
    SetTextColor(state, color_id);
  }
  // Normal, hovered and pressed.
  void SetEnabledTextColors(std::optional<ui::ColorVariant> color);
  void SetEnabledTextColorIds(ui::ColorId color_id) {
    SetEnabledTextColors(color_id);
  }
  std::optional<ui::ColorVariant> GetTextColor(ButtonState state) const;
  // The label's colour now, for the current state.
  SkColor GetCurrentTextColor() const;

  void SetHorizontalAlignment(gfx::HorizontalAlignment alignment);
  gfx::HorizontalAlignment GetHorizontalAlignment() const {
    return horizontal_alignment_;
  }
  void SetMinSize(const gfx::Size& min_size);
  void SetMaxSize(const gfx::Size& max_size);
  void SetImageLabelSpacing(int spacing);

  // View:
  void Layout(PassKey) override;

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;
  // Button:
  void StateChanged(ButtonState old_state) override;

 private:
  void UpdateImage();
  void UpdateTextColor();

  raw_ptr<ImageView> image_;
  raw_ptr<Label> label_;
  std::array<std::optional<ui::ImageModel>, STATE_COUNT> images_;
  std::array<std::optional<ui::ColorVariant>, STATE_COUNT> text_colors_;
  gfx::HorizontalAlignment horizontal_alignment_ = gfx::ALIGN_LEFT;
  gfx::Size min_size_;
  gfx::Size max_size_;
  int image_label_spacing_ = kImageLabelSpacing;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_LABEL_BUTTON_H_
