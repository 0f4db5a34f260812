/*
 * Shows a window onto a larger contents view by giving that view a negative position inside a
 * viewport child. Scroll requests and Layout meet in SetOffset, which limits the offset, moves the
 * contents and notifies listeners when the stored offset changes. The limits come from the current
 * sizes of contents and viewport, so Layout sizes both before it calls SetOffset. A
 * ScrollRectToVisible from inside the contents joins the same path through the viewport.
 */
#include "ui/views/controls/scroll_view.h"

#include <algorithm>
#include <utility>

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/gfx/geometry/point_conversions.h"
#include "ui/views/background.h"

namespace views {

// The window on the contents; a descendant's ScrollRectToVisible ends here.
class ScrollView::Viewport : public View {
  METADATA_HEADER(Viewport, View)

 public:
  explicit Viewport(ScrollView* scroll_view) : scroll_view_(scroll_view) {}

  void ScrollRectToVisible(const gfx::Rect& rect) override {
    scroll_view_->ScrollContentsRegionToBeVisible(rect);
  }

 private:
  const raw_ptr<ScrollView> scroll_view_;
};

BEGIN_METADATA(ScrollView::Viewport)
END_METADATA

ScrollView::ScrollView() {
  viewport_ = AddChildView(std::make_unique<Viewport>(this));
  SetBackgroundColor(background_color_);
}

ScrollView::~ScrollView() = default;

// Defined here because the header only declares Viewport, and turning its pointer into a View*
// needs the full class.
View* ScrollView::contents_viewport_for_testing() {
  return viewport_;
}

void ScrollView::SetContentsImpl(std::unique_ptr<View> contents) {
  if (contents_) {
    viewport_->RemoveChildViewT(contents_);
  }
  contents_ = contents ? viewport_->AddChildView(std::move(contents)) : nullptr;
  offset_ = gfx::Point();
  InvalidateLayout();
}

void ScrollView::ClipHeightTo(int min_height, int max_height) {
  // Both limits end up at 0 or more, which is what makes is_bounded() true, and the maximum is
  // never below the minimum, as std::clamp requires. For example, (50, 20) is stored as (50, 50).
  min_height_ = std::max(min_height, 0);
  max_height_ = std::max(max_height, min_height_);
  PreferredSizeChanged();
}

void ScrollView::SetHorizontalScrollBarMode(ScrollBarMode mode) {
  // A disabled axis goes back to offset 0 in the next Layout, through SetOffset.
  horizontal_mode_ = mode;
  InvalidateLayout();
}

void ScrollView::SetVerticalScrollBarMode(ScrollBarMode mode) {
  vertical_mode_ = mode;
  InvalidateLayout();
}

void ScrollView::SetBackgroundColor(std::optional<ui::ColorVariant> color) {
  background_color_ = color;
  SetBackground(color ? CreateSolidBackground(*color) : nullptr);
}

gfx::Rect ScrollView::GetVisibleRect() const {
  if (!contents_) {
    return gfx::Rect();
  }
  return gfx::Rect(offset_, viewport_->size());
}

gfx::PointF ScrollView::CurrentOffset() const {
  return gfx::PointF(offset_);
}

gfx::PointF ScrollView::GetMaxScrollOffset() const {
  if (!contents_) {
    return gfx::PointF();
  }
  return gfx::PointF(
      static_cast<float>(std::max(contents_->width() - viewport_->width(), 0)),
      static_cast<float>(
          std::max(contents_->height() - viewport_->height(), 0)));
}

void ScrollView::ScrollToOffset(const gfx::PointF& offset) {
  SetOffset(gfx::ToFlooredPoint(offset));
}

void ScrollView::ScrollByOffset(const gfx::PointF& offset) {
  SetOffset(gfx::Point(offset_.x() + static_cast<int>(offset.x()),
                       offset_.y() + static_cast<int>(offset.y())));
}

base::CallbackListSubscription ScrollView::AddContentsScrolledCallback(
    base::RepeatingClosure callback) {
  return on_contents_scrolled_.Add(std::move(callback));
}

void ScrollView::ScrollContentsRegionToBeVisible(const gfx::Rect& rect) {
  if (!contents_) {
    return;
  }
  // `rect` is in the viewport's coordinates; the contents sit at -offset.
  gfx::Rect in_contents = rect + offset_.OffsetFromOrigin();
  gfx::Point offset = offset_;
  const gfx::Size view = viewport_->size();
  // The far edge is tested before the near one on both axes, so a rect larger than the viewport
  // ends up showing its left or top edge. With a viewport 100 high at offset 0, a rect at y 150
  // and 20 high has its bottom at 170 and moves the offset to 70.
  if (in_contents.right() > offset.x() + view.width()) {
    offset.set_x(in_contents.right() - view.width());
  }
  if (in_contents.x() < offset.x()) {
    offset.set_x(in_contents.x());
  }
  if (in_contents.bottom() > offset.y() + view.height()) {
    offset.set_y(in_contents.bottom() - view.height());
  }
  if (in_contents.y() < offset.y()) {
    offset.set_y(in_contents.y());
  }
  SetOffset(offset);
}

void ScrollView::SetOffset(gfx::Point offset) {
  if (!contents_) {
    return;
  }
  const gfx::PointF max = GetMaxScrollOffset();
  if (horizontal_mode_ == ScrollBarMode::kDisabled) {
    offset.set_x(0);
  }
  if (vertical_mode_ == ScrollBarMode::kDisabled) {
    offset.set_y(0);
  }
  offset.SetPoint(std::clamp(offset.x(), 0, static_cast<int>(max.x())),
                  std::clamp(offset.y(), 0, static_cast<int>(max.y())));
  // The contents are placed before the test for a change, so they are put in position even when
  // the offset stays the same. The new offset is stored before the callbacks run, so they read the
  // new value.
  contents_->SetPosition(gfx::Point(-offset.x(), -offset.y()));
  if (offset == offset_) {
    return;
  }
  offset_ = offset;
  on_contents_scrolled_.Notify();
}

void ScrollView::Layout(PassKey) {
  const gfx::Rect viewport = GetContentsBounds();
  viewport_->SetBoundsRect(viewport);
  if (!contents_) {
    return;
  }
  int width = viewport.width();
  // Contents that prefer 350 in a viewport 200 wide get 350 and can scroll by 150; with horizontal
  // scrolling disabled they get 200 and must fit their height to that.
  if (horizontal_mode_ != ScrollBarMode::kDisabled) {
    width = std::max(width, contents_->GetPreferredSize().width());
  }
  const int height = contents_->GetHeightForWidth(width);
  // The old offset is used first because the new limit depends on the size set here. If contents
  // shrink to 150 in a viewport 100 high, an offset of 200 then becomes 50.
  contents_->SetBoundsRect(
      gfx::Rect(-offset_.x(), -offset_.y(), width, height));
  // A shorter contents may pull the offset back.
  SetOffset(offset_);
}

gfx::Size ScrollView::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  const gfx::Insets insets = GetInsets();
  if (!contents_) {
    return insets.size();
  }
  gfx::Size size = contents_->GetPreferredSize();
  if (is_bounded()) {
    int width = size.width();
    if (available_size.width().is_bounded()) {
      width = std::max(available_size.width().value() - insets.width(), 0);
    }
    size = gfx::Size(width, std::clamp(contents_->GetHeightForWidth(width),
                                       min_height_, max_height_));
  }
  size.Enlarge(insets.width(), insets.height());
  return size;
}

BEGIN_METADATA(ScrollView)
END_METADATA

}  // namespace views
