#include "ui/views/controls/button/image_button.h"

#include "ui/base/metadata/metadata_impl_macros.h"

namespace views {

ImageButton::ImageButton(PressedCallback callback)
    : Button(std::move(callback)) {}

ImageButton::~ImageButton() = default;

void ImageButton::SetImageModel(ButtonState state,
                                const ui::ImageModel& image_model) {
  const gfx::Size old_size = images_[STATE_NORMAL].Size();
  images_[state] = image_model;
  if (images_[STATE_NORMAL].Size() != old_size) {
    PreferredSizeChanged();
  }
}

const ui::ImageModel& ImageButton::GetImageModel(ButtonState state) const {
  return images_[state];
}

const ui::ImageModel& ImageButton::GetCurrentImageModel() const {
  const ui::ImageModel& image = images_[GetState()];
  return image.IsEmpty() ? images_[STATE_NORMAL] : image;
}

void ImageButton::SetMinimumImageSize(const gfx::Size& size) {
  minimum_image_size_ = size;
  PreferredSizeChanged();
}

gfx::Size ImageButton::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  gfx::Size size = images_[STATE_NORMAL].Size();
  size.SetToMax(minimum_image_size_);
  const gfx::Insets insets = GetInsets();
  size.Enlarge(insets.width(), insets.height());
  return size;
}

BEGIN_METADATA(ImageButton)
END_METADATA

}  // namespace views
