// Stand-in for the platform's ui::ImageModel: an empty image, a gfx::Image, or
// a vector icon with its colour and size (never rasterized headless).
#ifndef UI_BASE_MODELS_IMAGE_MODEL_H_
#define UI_BASE_MODELS_IMAGE_MODEL_H_

#include <optional>

#include "base/memory/raw_ptr.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image.h"
#include "ui/gfx/vector_icon_types.h"

namespace ui {

// Describes an image that is empty, a vector icon or a gfx::Image. ImageModel's two factories each
// fill at most one of its two members, and its state is read from which member is set.
// VectorIconModel keeps the icon's address and not a copy, so the icon must outlive every model
// that refers to it.
class VectorIconModel {
 public:
  VectorIconModel() = default;
  VectorIconModel(const gfx::VectorIcon& icon, ColorVariant color, int size)
      : icon_(&icon), color_(color), icon_size_(size) {}

  bool is_empty() const { return !icon_; }
  const gfx::VectorIcon* vector_icon() const { return icon_; }
  const ColorVariant& color() const { return color_; }
  std::optional<ColorId> color_id() const { return color_.GetColorId(); }
  int icon_size() const { return icon_size_; }

  // Icons compare by address, so two separate icons with the same drawing are different.
  friend bool operator==(const VectorIconModel&,
                         const VectorIconModel&) = default;

 private:
  // Null marks the model as empty, whatever the colour and size say.
  const gfx::VectorIcon* icon_ = nullptr;
  ColorVariant color_;
  int icon_size_ = 0;
};

class ImageModel {
 public:
  // Vector icons have this size when none is given.
  static constexpr int kDefaultIconSize = 16;

  ImageModel() = default;

  static ImageModel FromVectorIcon(const gfx::VectorIcon& icon,
                                   ColorVariant color = kColorIcon,
                                   int icon_size = 0) {
    ImageModel model;
    // A size of zero or less selects the default, so 0 gives 16 and 24 stays 24.
    model.vector_icon_ = VectorIconModel(
        icon, color, icon_size > 0 ? icon_size : kDefaultIconSize);
    return model;
  }
  static ImageModel FromImage(const gfx::Image& image) {
    ImageModel model;
    // An empty image leaves the model empty, so IsEmpty() is true and IsImage() false for it.
    if (!image.IsEmpty()) {
      model.image_ = image;
    }
    return model;
  }

  bool IsEmpty() const { return !IsVectorIcon() && !IsImage(); }
  bool IsVectorIcon() const { return !vector_icon_.is_empty(); }
  bool IsImage() const { return image_.has_value(); }
  const VectorIconModel& GetVectorIcon() const { return vector_icon_; }
  gfx::Image GetImage() const { return image_.value_or(gfx::Image()); }
  gfx::Size Size() const {
    // Icons are square: one size serves as width and height.
    if (IsVectorIcon()) {
      return gfx::Size(vector_icon_.icon_size(), vector_icon_.icon_size());
    }
    return image_ ? gfx::Size(image_->Width(), image_->Height()) : gfx::Size();
  }

  friend bool operator==(const ImageModel& a, const ImageModel& b) {
    if (a.vector_icon_ != b.vector_icon_ || a.IsImage() != b.IsImage()) {
      return false;
    }
    // Images are equal only when both share one bitmap object; the same pixels in two bitmaps do
    // not count. Without images, the icon comparison above has already decided.
    return !a.IsImage() || &a.image_->AsBitmap() == &b.image_->AsBitmap();
  }

 private:
  VectorIconModel vector_icon_;
  std::optional<gfx::Image> image_;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_IMAGE_MODEL_H_
