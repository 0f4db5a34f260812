// Stand-in for the platform's views::ImageButton: a button showing an image
// per state (the normal image when a state has none).
#ifndef UI_VIEWS_CONTROLS_BUTTON_IMAGE_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_IMAGE_BUTTON_H_

#include <array>

#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/base/models/image_model.h"
#include "ui/views/controls/button/button.h"

namespace views {

class ImageButton : public Button {
  METADATA_HEADER(ImageButton, Button)

 public:
  enum HorizontalAlignment { ALIGN_LEFT = 0, ALIGN_CENTER, ALIGN_RIGHT };
  enum VerticalAlignment { ALIGN_TOP = 0, ALIGN_MIDDLE, ALIGN_BOTTOM };

  explicit ImageButton(PressedCallback callback = PressedCallback());
  ImageButton(const ImageButton&) = delete;
  ImageButton& operator=(const ImageButton&) = delete;
  ~ImageButton() override;

  void SetImageModel(ButtonState state, const ui::ImageModel& image_model);
  const ui::ImageModel& GetImageModel(ButtonState state) const;
  // The image shown in the current state.
  const ui::ImageModel& GetCurrentImageModel() const;
  void SetImageHorizontalAlignment(HorizontalAlignment alignment) {}
  void SetImageVerticalAlignment(VerticalAlignment alignment) {}
  void SetMinimumImageSize(const gfx::Size& size);

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::array<ui::ImageModel, STATE_COUNT> images_;
  gfx::Size minimum_image_size_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_IMAGE_BUTTON_H_
