// Stand-in for the platform's views::ImageView: shows an image model (never
// drawn headless) and prefers its size.
#ifndef UI_VIEWS_CONTROLS_IMAGE_VIEW_H_
#define UI_VIEWS_CONTROLS_IMAGE_VIEW_H_

#include <optional>

#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/base/models/image_model.h"
#include "ui/views/view.h"

namespace views {

class ImageView : public View {
  METADATA_HEADER(ImageView, View)

 public:
  ImageView();
  explicit ImageView(const ui::ImageModel& image_model);
  ImageView(const ImageView&) = delete;
  ImageView& operator=(const ImageView&) = delete;
  ~ImageView() override;

  void SetImage(const ui::ImageModel& image_model);
  const ui::ImageModel& GetImageModel() const { return image_model_; }
  // Shows the image at this size instead of its own.
  void SetImageSize(const gfx::Size& size);
  void ResetImageSize();
  gfx::Size GetImageSize() const;
  void SetTooltipText(const std::u16string& tooltip) { tooltip_ = tooltip; }

  // View:
  std::u16string GetTooltipText(const gfx::Point& p) const override;

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  ui::ImageModel image_model_;
  std::optional<gfx::Size> image_size_;
  std::u16string tooltip_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_IMAGE_VIEW_H_
