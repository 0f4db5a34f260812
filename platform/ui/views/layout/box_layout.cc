/*
 * Places a host's visible children one after another and works out the size they need. Layout
 * measures each child across the axis and then along it, shares out the surplus or shortage by
 * flex weight, and sets the bounds last. The preferred size comes from the same kind of measuring
 * but ignores flex. Weights are keyed by view pointer and last until they are cleared or the view
 * is removed.
 */
#include "ui/views/layout/box_layout.h"

#include <algorithm>
#include <vector>

#include "ui/views/view.h"

namespace views {
namespace {

// Hidden children are dropped here, so they take up neither length nor spacing.
std::vector<const View*> VisibleChildren(const View* host) {
  std::vector<const View*> visible;
  for (const View* child : host->children()) {
    if (child->GetVisible()) {
      visible.push_back(child);
    }
  }
  return visible;
}

}  // namespace

BoxLayout::BoxLayout(Orientation orientation,
                     const gfx::Insets& inside_border_insets,
                     int between_child_spacing,
                     bool collapse_margins_spacing)
    : orientation_(orientation),
      inside_border_insets_(inside_border_insets),
      between_child_spacing_(between_child_spacing) {}

BoxLayout::~BoxLayout() = default;

void BoxLayout::SetFlexForView(const View* view, int flex, bool use_min_size) {
  // A stored 0 differs from no entry: it pins the child to its preferred size even when
  // default_flex_ is larger.
  flex_[view] = std::max(flex, 0);
  if (host_) {
    host_->InvalidateLayout();
  }
}

// The view goes back to default_flex_, which need not be 0.
void BoxLayout::ClearFlexForView(const View* view) {
  flex_.erase(view);
}

int BoxLayout::GetFlexForView(const View* view) const {
  const auto it = flex_.find(view);
  return it == flex_.end() ? default_flex_ : it->second;
}

void BoxLayout::Installed(View* host) {
  host_ = host;
}

// An entry left behind could later apply to a new view allocated at the same address.
void BoxLayout::ViewRemoved(View* host, View* view) {
  flex_.erase(view);
}

// A row's child is asked for its width with the height bounded by `cross`; a column's child is
// asked for its height at that width.
int BoxLayout::ChildMainSize(const View* child, int cross) const {
  if (horizontal()) {
    return child->GetPreferredSize(SizeBounds({}, cross)).width();
  }
  return child->GetHeightForWidth(cross);
}

int BoxLayout::ChildCrossSize(const View* child,
                              const SizeBounds& bounds) const {
  return CrossSize(child->GetPreferredSize(bounds));
}

void BoxLayout::Layout(View* host) {
  gfx::Rect contents = host->GetContentsBounds();
  contents.Inset(inside_border_insets_);
  const std::vector<const View*> children = VisibleChildren(host);
  if (children.empty()) {
    return;
  }
  const int main_available =
      horizontal() ? contents.width() : contents.height();
  const int cross_available =
      horizontal() ? contents.height() : contents.width();

  // Cross sizes first: a column's children wrap to the width they get.
  std::vector<int> cross(children.size());
  std::vector<int> main(children.size());
  const SizeBounds cross_bounds = horizontal()
                                      ? SizeBounds({}, cross_available)
                                      : SizeBounds(cross_available, {});
  // There is one gap fewer than there are children. The early return above keeps size() - 1 from
  // wrapping round on an empty list.
  int total_main =
      between_child_spacing_ * static_cast<int>(children.size() - 1);
  int total_flex = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    cross[i] = cross_axis_alignment_ == CrossAxisAlignment::kStretch
                   ? cross_available
                   : std::min(ChildCrossSize(children[i], cross_bounds),
                              cross_available);
    main[i] = ChildMainSize(children[i], cross[i]);
    total_main += main[i];
    total_flex += GetFlexForView(children[i]);
  }

  // Negative when the children do not fit. With no flex they then start at the leading edge and
  // run past the end, whatever the main-axis alignment.
  int free = main_available - total_main;
  int position = horizontal() ? contents.x() : contents.y();
  if (total_flex > 0 && free != 0) {
    // Flex children share what is left over (or give up what is missing), in
    // proportion to their weights; rounding goes to the last one.
    int remaining = free;
    int remaining_flex = total_flex;
    for (size_t i = 0; i < children.size(); ++i) {
      const int flex = GetFlexForView(children[i]);
      if (flex == 0) {
        continue;
      }
      // Dividing by the weight still to be served carries the rounding along: 10 spare with
      // weights 1, 1, 1 gives 10 / 3 = 3, then 7 / 2 = 3, then 4, which adds up to 10.
      const int share = remaining * flex / remaining_flex;
      remaining -= share;
      remaining_flex -= flex;
      // The share is negative in a shortage, but a size can't be: a child 5 long with a share of
      // -8 ends at 0.
      main[i] = std::max(main[i] + share, 0);
    }
  } else if (free > 0) {
    // Alignment has an effect only when there is spare space and no flex child to take it.
    if (main_axis_alignment_ == MainAxisAlignment::kCenter) {
      position += free / 2;
    } else if (main_axis_alignment_ == MainAxisAlignment::kEnd) {
      position += free;
    }
  }

  for (size_t i = 0; i < children.size(); ++i) {
    int cross_position = horizontal() ? contents.y() : contents.x();
    // Never negative, since cross[i] is at most cross_available; it is 0 for stretched children.
    const int cross_free = cross_available - cross[i];
    if (cross_axis_alignment_ == CrossAxisAlignment::kCenter) {
      cross_position += cross_free / 2;
    } else if (cross_axis_alignment_ == CrossAxisAlignment::kEnd) {
      cross_position += cross_free;
    }
    View* child = const_cast<View*>(children[i]);
    if (horizontal()) {
      child->SetBounds(position, cross_position, main[i], cross[i]);
    } else {
      child->SetBounds(cross_position, position, cross[i], main[i]);
    }
    position += main[i] + between_child_spacing_;
  }
}

gfx::Size BoxLayout::GetPreferredSize(const View* host) const {
  return GetPreferredSize(host, SizeBounds());
}

gfx::Size BoxLayout::GetPreferredSize(const View* host,
                                      const SizeBounds& available_size) const {
  const gfx::Insets insets = host->GetInsets() + inside_border_insets_;
  const std::vector<const View*> children = VisibleChildren(host);
  // Only the cross axis of the offer is used. An offer of 100 with insets of 24 leaves 76, one
  // smaller than the insets leaves 0, and an unbounded one stays unbounded.
  const SizeBound available_cross =
      (horizontal() ? available_size.height() : available_size.width()) -
      (horizontal() ? insets.height() : insets.width());

  int cross_size = minimum_cross_axis_size_;
  for (const View* child : children) {
    cross_size = std::max(
        cross_size,
        ChildCrossSize(child, horizontal() ? SizeBounds({}, available_cross)
                                           : SizeBounds(available_cross, {})));
  }
  // Comes after the maximum above, so the offered width wins even over minimum_cross_axis_size_.
  if (!horizontal() && available_cross.is_bounded()) {
    cross_size = std::min(cross_size, available_cross.value());
  }
  int main_size = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    const int child_cross =
        cross_axis_alignment_ == CrossAxisAlignment::kStretch
            ? cross_size
            : std::min(ChildCrossSize(children[i], SizeBounds()), cross_size);
    main_size +=
        ChildMainSize(children[i], horizontal() ? cross_size : child_cross);
    if (i > 0) {
      main_size += between_child_spacing_;
    }
  }
  gfx::Size size = horizontal() ? gfx::Size(main_size, cross_size)
                                : gfx::Size(cross_size, main_size);
  // The sizes so far were measured inside the insets, so both insets go back on: a column offered
  // 100 with insets of 24 reports at most 100.
  size.Enlarge(insets.width(), insets.height());
  return size;
}

// The answer is the same for every child: the cross axis is limited by the contents, while the
// main axis is left open because its length is shared out later.
SizeBounds BoxLayout::GetAvailableSize(const View* host,
                                       const View* view) const {
  gfx::Rect contents = host->GetContentsBounds();
  contents.Inset(inside_border_insets_);
  return horizontal() ? SizeBounds({}, contents.height())
                      : SizeBounds(contents.width(), {});
}

}  // namespace views
