// Stand-in for the platform's gfx::Image: an immutable, cheaply copied image
// made from one bitmap at scale 1; the empty image holds none.
#ifndef UI_GFX_IMAGE_IMAGE_H_
#define UI_GFX_IMAGE_IMAGE_H_

#include <memory>
#include <utility>

#include "third_party/skia/include/core/SkBitmap.h"

namespace gfx {

class Image {
 public:
  Image() = default;

  static Image CreateFrom1xBitmap(const SkBitmap& bitmap) {
    Image image;
    if (!bitmap.drawsNothing()) {
      image.bitmap_ = std::make_shared<const SkBitmap>(bitmap);
    }
    return image;
  }

  bool IsEmpty() const { return !bitmap_; }
  int Width() const { return bitmap_ ? bitmap_->width() : 0; }
  int Height() const { return bitmap_ ? bitmap_->height() : 0; }
  // An empty bitmap for the empty image.
  const SkBitmap& AsBitmap() const {
    static const SkBitmap kEmpty;
    return bitmap_ ? *bitmap_ : kEmpty;
  }

 private:
  std::shared_ptr<const SkBitmap> bitmap_;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_H_
