/*
 * Draws a button that shows only an image, picked by button state. The normal image has a double
 * role: it stands in for states without an image, and its size alone feeds the preferred size, so
 * moving between states does not change the size asked for.
 */
#include "ui/views/controls/button/image_button.h"

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/gfx/canvas.h"
#include "ui/views/painting.h"

namespace views {

ImageButton::ImageButton(PressedCallback callback)
    : Button(std::move(callback)) {}

ImageButton::~ImageButton() = default;

void ImageButton::SetImageModel(ButtonState state,
                                const ui::ImageModel& image_model) {
  const gfx::Size old_size = images_[STATE_NORMAL].Size();
  images_[state] = image_model;
  // CalculatePreferredSize looks at the normal image only, so a new image for another state needs
  // no new layout.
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
  // The minimum applies to the image alone and the insets come on top: a 16x16 image with a 24x24
  // minimum and insets of 4 on each side gives 32x32.
  size.SetToMax(minimum_image_size_);
  const gfx::Insets insets = GetInsets();
  size.Enlarge(insets.width(), insets.height());
  return size;
}

void ImageButton::OnPaint(gfx::Canvas* canvas) {
  View::OnPaint(canvas);
  const ui::ImageModel& image = GetCurrentImageModel();
  const gfx::Rect contents = GetContentsBounds();
  const gfx::Size size = image.Size();
  PaintImageModel(
      canvas, image,
      gfx::Rect(contents.x() + (contents.width() - size.width()) / 2,
                contents.y() + (contents.height() - size.height()) / 2,
                size.width(), size.height()),
      GetColorProvider());
}

BEGIN_METADATA(ImageButton)
END_METADATA

}  // namespace views
