// Stand-in for the platform's views::ScrollView: shows part of a contents
// view through a viewport and scrolls it. Headless there are no scroll bars
// to draw; the offset is moved by ScrollToOffset / ScrollByOffset or by a
// descendant's ScrollRectToVisible, and every change of offset runs the
// contents-scrolled callbacks.
#ifndef UI_VIEWS_CONTROLS_SCROLL_VIEW_H_
#define UI_VIEWS_CONTROLS_SCROLL_VIEW_H_

#include <limits>
#include <memory>
#include <optional>

#include "base/functional/callback.h"
#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/geometry/point_f.h"
#include "ui/views/view.h"

namespace views {

class ScrollView : public View {
  METADATA_HEADER(ScrollView, View)

 public:
  enum class ScrollBarMode {
    kDisabled,
    kHiddenButEnabled,
    kEnabled,
  };

  ScrollView();
  ScrollView(const ScrollView&) = delete;
  ScrollView& operator=(const ScrollView&) = delete;
  ~ScrollView() override;

  template <typename T>
  T* SetContents(std::unique_ptr<T> contents) {
    T* raw = contents.get();
    SetContentsImpl(std::unique_ptr<View>(contents.release()));
    return raw;
  }
  View* contents() { return contents_; }
  const View* contents() const { return contents_; }
  View* contents_viewport_for_testing();

  // The preferred height becomes the contents' height clamped to
  // [min_height, max_height], and the contents get the viewport's width.
  void ClipHeightTo(int min_height, int max_height);
  bool is_bounded() const { return max_height_ >= 0 && min_height_ >= 0; }
  int GetMinHeight() const { return min_height_; }
  int GetMaxHeight() const { return max_height_; }

  void SetHorizontalScrollBarMode(ScrollBarMode mode);
  void SetVerticalScrollBarMode(ScrollBarMode mode);
  ScrollBarMode GetHorizontalScrollBarMode() const { return horizontal_mode_; }
  ScrollBarMode GetVerticalScrollBarMode() const { return vertical_mode_; }

  // Null: no background.
  void SetBackgroundColor(std::optional<ui::ColorVariant> color);
  const std::optional<ui::ColorVariant>& GetBackgroundColor() const {
    return background_color_;
  }

  // The part of the contents shown, in the contents' coordinates.
  gfx::Rect GetVisibleRect() const;
  gfx::PointF CurrentOffset() const;
  // Clamped to what the contents allow.
  void ScrollToOffset(const gfx::PointF& offset);
  void ScrollByOffset(const gfx::PointF& offset);
  // The largest offset the contents allow.
  gfx::PointF GetMaxScrollOffset() const;

  base::CallbackListSubscription AddContentsScrolledCallback(
      base::RepeatingClosure callback);

  // Shows `rect` (in the viewport's coordinates) if it is not shown.
  void ScrollContentsRegionToBeVisible(const gfx::Rect& rect);

  // View:
  void Layout(PassKey) override;

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;

 private:
  class Viewport;

  void SetContentsImpl(std::unique_ptr<View> contents);
  // Places the contents at `offset`, clamped; runs the callbacks on a change.
  void SetOffset(gfx::Point offset);

  raw_ptr<Viewport> viewport_ = nullptr;
  raw_ptr<View> contents_ = nullptr;
  int min_height_ = -1;
  int max_height_ = -1;
  ScrollBarMode horizontal_mode_ = ScrollBarMode::kEnabled;
  ScrollBarMode vertical_mode_ = ScrollBarMode::kEnabled;
  std::optional<ui::ColorVariant> background_color_ =
      ui::ColorVariant(ui::kColorDialogBackground);
  gfx::Point offset_;
  base::RepeatingClosureList on_contents_scrolled_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_SCROLL_VIEW_H_
