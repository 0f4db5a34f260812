#include "ui/views/controls/progress_bar.h"

#include "ui/base/metadata/metadata_impl_macros.h"

namespace views {

ProgressBar::ProgressBar() = default;
ProgressBar::~ProgressBar() = default;

void ProgressBar::SetPreferredHeight(int height) {
  preferred_height_ = height;
  PreferredSizeChanged();
}

gfx::Size ProgressBar::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  const gfx::Insets insets = GetInsets();
  return gfx::Size(100 + insets.width(), preferred_height_ + insets.height());
}

BEGIN_METADATA(ProgressBar)
END_METADATA

}  // namespace views
