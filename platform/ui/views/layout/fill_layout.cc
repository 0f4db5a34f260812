/*
 * Stacks the visible children on top of one another, each as large as the host's contents, and
 * reports a size that holds the largest of them plus the host's insets. The size queries also
 * count hidden children while include_hidden_views_ is set, so hiding a child then leaves the
 * reported size alone.
 */
#include "ui/views/layout/fill_layout.h"

#include "ui/views/view.h"

namespace views {

FillLayout::FillLayout() = default;
FillLayout::~FillLayout() = default;

void FillLayout::Layout(View* host) {
  const gfx::Rect contents = host->GetContentsBounds();
  for (View* child : host->children()) {
    if (child->GetVisible()) {
      child->SetBoundsRect(contents);
    }
  }
}

gfx::Size FillLayout::GetPreferredSize(const View* host) const {
  return GetPreferredSize(host, SizeBounds());
}

gfx::Size FillLayout::GetPreferredSize(const View* host,
                                       const SizeBounds& available_size) const {
  const gfx::Insets insets = host->GetInsets();
  SizeBounds child_bounds = available_size;
  // Children are measured in the space inside the insets; a bounded side stops at 0 and an
  // unbounded one stays unbounded.
  child_bounds.Enlarge(-insets.width(), -insets.height());
  gfx::Size size;
  for (const View* child : host->children()) {
    if (child->GetVisible() || include_hidden_views_) {
      // Width and height grow separately: children of 30x10 and 20x40 give 30x40.
      size.SetToMax(child->GetPreferredSize(child_bounds));
    }
  }
  size.Enlarge(insets.width(), insets.height());
  return size;
}

gfx::Size FillLayout::GetMinimumSize(const View* host) const {
  gfx::Size size;
  for (const View* child : host->children()) {
    if (child->GetVisible() || include_hidden_views_) {
      size.SetToMax(child->GetMinimumSize());
    }
  }
  const gfx::Insets insets = host->GetInsets();
  size.Enlarge(insets.width(), insets.height());
  return size;
}

SizeBounds FillLayout::GetAvailableSize(const View* host,
                                        const View* view) const {
  return SizeBounds(host->GetContentsBounds().size());
}

}  // namespace views
