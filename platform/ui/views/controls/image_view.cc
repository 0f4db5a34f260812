/*
 * Shows one image centred in its contents and asks for room for that image plus the insets. Sizing
 * and painting both go through GetImageSize, which prefers the size given to SetImageSize over the
 * image's own.
 */
#include "ui/views/controls/image_view.h"

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/gfx/canvas.h"
#include "ui/views/painting.h"

namespace views {

ImageView::ImageView() = default;

ImageView::ImageView(const ui::ImageModel& image_model)
    : image_model_(image_model) {}

ImageView::~ImageView() = default;

void ImageView::SetImage(const ui::ImageModel& image_model) {
  const gfx::Size old_size = GetImageSize();
  image_model_ = image_model;
  // While a size is set through SetImageSize, both values are equal and swapping images causes no
  // new layout.
  if (GetImageSize() != old_size) {
    PreferredSizeChanged();
  }
}

void ImageView::SetImageSize(const gfx::Size& size) {
  image_size_ = size;
  PreferredSizeChanged();
}

void ImageView::ResetImageSize() {
  image_size_.reset();
  PreferredSizeChanged();
}

gfx::Size ImageView::GetImageSize() const {
  return image_size_.value_or(image_model_.Size());
}

std::u16string ImageView::GetTooltipText(const gfx::Point& p) const {
  return tooltip_;
}

gfx::Size ImageView::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  gfx::Size size = GetImageSize();
  const gfx::Insets insets = GetInsets();
  size.Enlarge(insets.width(), insets.height());
  return size;
}

void ImageView::OnPaint(gfx::Canvas* canvas) {
  View::OnPaint(canvas);
  const gfx::Rect contents = GetContentsBounds();
  const gfx::Size size = GetImageSize();
  PaintImageModel(
      canvas, image_model_,
      gfx::Rect(contents.x() + (contents.width() - size.width()) / 2,
                contents.y() + (contents.height() - size.height()) / 2,
                size.width(), size.height()),
      GetColorProvider());
}

BEGIN_METADATA(ImageView)
END_METADATA

}  // namespace views
