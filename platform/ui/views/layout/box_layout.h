// Stand-in for the platform's views::BoxLayout: lays visible children out in
// a row or column inside the host's insets and its own inside border, with
// spacing between them, main-axis alignment, cross-axis alignment and flex
// weights that share out the space left over (or take away the space
// missing).
#ifndef UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
#define UI_VIEWS_LAYOUT_BOX_LAYOUT_H_

#include <map>

#include "base/memory/raw_ptr.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/views/layout/layout_manager.h"

namespace views {

class BoxLayout : public LayoutManager {
 public:
  enum class Orientation {
    kHorizontal,
    kVertical,
  };
  enum class MainAxisAlignment {
    kStart,
    kCenter,
    kEnd,
  };
  enum class CrossAxisAlignment {
    kStretch,
    kStart,
    kCenter,
    kEnd,
  };

  explicit BoxLayout(Orientation orientation = Orientation::kHorizontal,
                     const gfx::Insets& inside_border_insets = gfx::Insets(),
                     int between_child_spacing = 0,
                     bool collapse_margins_spacing = false);
  BoxLayout(const BoxLayout&) = delete;
  BoxLayout& operator=(const BoxLayout&) = delete;
  ~BoxLayout() override;

  void SetOrientation(Orientation orientation) { orientation_ = orientation; }
  Orientation GetOrientation() const { return orientation_; }
  void SetMainAxisAlignment(MainAxisAlignment alignment) {
    main_axis_alignment_ = alignment;
  }
  MainAxisAlignment main_axis_alignment() const { return main_axis_alignment_; }
  void SetCrossAxisAlignment(CrossAxisAlignment alignment) {
    cross_axis_alignment_ = alignment;
  }
  CrossAxisAlignment cross_axis_alignment() const {
    return cross_axis_alignment_;
  }
  void SetInsideBorderInsets(const gfx::Insets& insets) {
    inside_border_insets_ = insets;
  }
  const gfx::Insets& inside_border_insets() const {
    return inside_border_insets_;
  }
  void SetBetweenChildSpacing(int spacing) { between_child_spacing_ = spacing; }
  int between_child_spacing() const { return between_child_spacing_; }
  // A child with flex 0 (the default) keeps its preferred main-axis size.
  void SetFlexForView(const View* view, int flex, bool use_min_size = false);
  void ClearFlexForView(const View* view);
  int GetFlexForView(const View* view) const;
  void SetDefaultFlex(int flex) { default_flex_ = flex; }
  // The cross-axis size children get when the host has none to give.
  void set_minimum_cross_axis_size(int size) {
    minimum_cross_axis_size_ = size;
  }

  // LayoutManager:
  void Installed(View* host) override;
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
  gfx::Size GetPreferredSize(const View* host,
                             const SizeBounds& available_size) const override;
  SizeBounds GetAvailableSize(const View* host,
                              const View* view) const override;
  void ViewRemoved(View* host, View* view) override;

 private:
  bool horizontal() const { return orientation_ == Orientation::kHorizontal; }
  int MainSize(const gfx::Size& size) const {
    return horizontal() ? size.width() : size.height();
  }
  int CrossSize(const gfx::Size& size) const {
    return horizontal() ? size.height() : size.width();
  }
  // The child's main-axis size when the cross axis is `cross` long (a
  // column's children wrap to its width).
  int ChildMainSize(const View* child, int cross) const;
  int ChildCrossSize(const View* child, const SizeBounds& bounds) const;

  Orientation orientation_;
  gfx::Insets inside_border_insets_;
  int between_child_spacing_;
  MainAxisAlignment main_axis_alignment_ = MainAxisAlignment::kStart;
  CrossAxisAlignment cross_axis_alignment_ = CrossAxisAlignment::kStretch;
  std::map<const View*, int> flex_;
  int default_flex_ = 0;
  int minimum_cross_axis_size_ = 0;
  raw_ptr<View> host_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
