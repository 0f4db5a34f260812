/*
 * Keeps a tree of views and runs layout, notifications, coordinate conversion, hit testing and
 * painting over it. Parents own their children through raw pointers: adding releases a unique_ptr
 * into the list, removal wraps the pointer again, and the destructor deletes what is left. Changes
 * to size, visibility or structure set needs_layout_ on the way up to the root, whose widget
 * schedules a pass; LayoutImmediately then works back down. Observers and virtual hooks run
 * synchronously inside these calls, so they can re-enter the tree.
 */
#include "ui/views/view.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"

namespace views {

// static
const ui::metadata::ClassMetaData* View::MetaData() {
  static const ui::metadata::ClassMetaData* const meta_data =
      new ui::metadata::ClassMetaData(kViewClassName, nullptr);
  return meta_data;
}

const ui::metadata::ClassMetaData* View::GetClassMetaData() const {
  return MetaData();
}

View::View() = default;

View::~View() {
  // Observers hear first, while the view is still linked to its parent and children. Detaching
  // then goes through the parent's normal removal path, and release() drops the returned
  // ownership, since this object is already being destroyed and must not be deleted twice.
  for (ViewObserver& observer : observers_) {
    observer.OnViewIsDeleting(this);
  }
  if (parent_) {
    parent_->RemoveChildViewImpl(this).release();
  }
  // Children of a view being deleted get no removal notifications, as on the
  // platform (a widget's root view sends them before it goes).
  Views children = std::move(children_);
  children_.clear();
  // Clearing each child's parent_ before the delete keeps its destructor from calling back into
  // RemoveChildViewImpl on this half-destroyed view.
  for (View* child : children) {
    child->parent_ = nullptr;
    delete child;
  }
}

std::string_view View::GetClassName() const {
  return GetClassMetaData()->type_name();
}

void View::AddChildViewAtImpl(std::unique_ptr<View> view, size_t index) {
  CHECK(view);
  CHECK_NE(view.get(), this);
  View* raw = view.release();
  if (raw->parent_) {
    // Moving a view between parents keeps it alive.
    raw->parent_->RemoveChildViewImpl(raw).release();
  }
  // Clamped only after the detach, which may have shortened this same list. Re-adding one of three
  // children at index 3 leaves two, so the index becomes 2 and the view lands at the end.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), raw);
  raw->parent_ = this;
  if (layout_manager_) {
    layout_manager_->ViewAdded(this, raw);
  }
  InvalidateLayout();
  NotifyHierarchyChanged(
      {.is_add = true, .parent = this, .child = raw, .move_view = nullptr});
  for (ViewObserver& observer : observers_) {
    observer.OnChildViewAdded(this, raw);
  }
  if (Widget* widget = GetWidget()) {
    raw->PropagateAddedToWidget(widget);
  }
}

std::unique_ptr<View> View::RemoveChildViewImpl(View* view) {
  const auto it = std::find(children_.begin(), children_.end(), view);
  CHECK(it != children_.end()) << "not a child";
  // Runs while the view is still linked, so its hooks can still reach the widget through
  // GetWidget().
  if (Widget* widget = GetWidget()) {
    view->PropagateRemovedFromWidget(widget);
    widget->ViewRemovedFromTree(view);
  }
  // The removal notifications may have reordered the children.
  children_.erase(std::find(children_.begin(), children_.end(), view));
  view->parent_ = nullptr;
  if (layout_manager_) {
    layout_manager_->ViewRemoved(this, view);
  }
  InvalidateLayout();
  NotifyHierarchyChanged(
      {.is_add = false, .parent = this, .child = view, .move_view = nullptr});
  for (ViewObserver& observer : observers_) {
    observer.OnChildViewRemoved(this, view);
  }
  // Ownership passes to the caller: dropping the result deletes the view, and keeping it alive
  // takes a release() or a holder.
  return std::unique_ptr<View>(view);
}

void View::ReorderChildView(View* view, size_t index) {
  const auto it = std::find(children_.begin(), children_.end(), view);
  CHECK(it != children_.end()) << "not a child";
  children_.erase(it);
  // The size here is already one less, so in a list of three any index from 2 up means the last
  // position.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index),
                   view);
  InvalidateLayout();
}

void View::RemoveAllChildViews() {
  while (!children_.empty()) {
    // The discarded unique_ptr deletes the child at once. Testing the live list on each turn,
    // rather than iterating, allows for removal hooks that change it.
    RemoveChildViewImpl(children_.back());
  }
}

bool View::Contains(const View* view) const {
  for (const View* v = view; v; v = v->parent_) {
    if (v == this) {
      return true;
    }
  }
  return false;
}

std::optional<size_t> View::GetIndexOf(const View* view) const {
  const auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) {
    return std::nullopt;
  }
  return static_cast<size_t>(it - children_.begin());
}

View* View::GetViewByID(int id) {
  // Depth-first with parents before children, so among duplicate ids the first in that order wins.
  // Ids start at 0, so a search for 0 matches a view whose id was never set.
  if (id_ == id) {
    return this;
  }
  for (View* child : children_) {
    if (View* found = child->GetViewByID(id)) {
      return found;
    }
  }
  return nullptr;
}

Widget* View::GetWidget() {
  return const_cast<Widget*>(std::as_const(*this).GetWidget());
}

const Widget* View::GetWidget() const {
  // Only the root can answer, through GetWidgetForRoot(), which returns null by default; a
  // detached subtree therefore has no widget.
  const View* root = this;
  while (root->parent_) {
    root = root->parent_;
  }
  return root->GetWidgetForRoot();
}

const ui::ColorProvider* View::GetColorProvider() const {
  const Widget* widget = GetWidget();
  return widget ? widget->GetColorProvider() : nullptr;
}

void View::SetBounds(int x, int y, int width, int height) {
  SetBoundsRect(gfx::Rect(x, y, width, height));
}

void View::SetBoundsRect(const gfx::Rect& bounds) {
  if (bounds == bounds_) {
    // Unchanged bounds still settle a pending layout, but fire neither OnBoundsChanged nor the
    // observers.
    if (needs_layout_) {
      LayoutImmediately();
    }
    return;
  }
  const gfx::Rect previous = bounds_;
  bounds_ = bounds;
  OnBoundsChanged(previous);
  // A pure move needs no layout, because children are placed in this view's own coordinates.
  // Observers run after the layout and so see its result.
  if (needs_layout_ || previous.size() != bounds_.size()) {
    LayoutImmediately();
  }
  for (ViewObserver& observer : observers_) {
    observer.OnViewBoundsChanged(this);
  }
}

void View::SetSize(const gfx::Size& size) {
  SetBoundsRect(gfx::Rect(bounds_.origin(), size));
}

void View::SetPosition(const gfx::Point& position) {
  SetBoundsRect(gfx::Rect(position, bounds_.size()));
}

void View::SetX(int x) {
  SetBounds(x, y(), width(), height());
}

void View::SetY(int y) {
  SetBounds(x(), y, width(), height());
}

gfx::Rect View::GetContentsBounds() const {
  gfx::Rect bounds = GetLocalBounds();
  bounds.Inset(GetInsets());
  return bounds;
}

gfx::Insets View::GetInsets() const {
  return border_ ? border_->GetInsets() : gfx::Insets();
}

gfx::Rect View::GetBoundsInScreen() const {
  gfx::Point origin;
  ConvertPointToScreen(this, &origin);
  return gfx::Rect(origin, size());
}

gfx::Rect View::GetVisibleBounds() const {
  if (!IsDrawn()) {
    return gfx::Rect();
  }
  gfx::Rect visible = GetLocalBounds();
  gfx::Vector2d offset;
  // Each ancestor's bounds are shifted into this view's coordinates before clipping. A 50x50 view
  // at (10, 10) in a 40x40 parent is cut by a 40x40 rect at (-10, -10), which leaves 30x30 at (0,
  // 0).
  for (const View* v = this; v->parent_; v = v->parent_) {
    offset += v->origin().OffsetFromOrigin();
    gfx::Rect parent_bounds = v->parent_->GetLocalBounds();
    parent_bounds.Offset(-offset.x(), -offset.y());
    visible.Intersect(parent_bounds);
  }
  return visible;
}

// static
void View::ConvertPointToWidget(const View* src, gfx::Point* point) {
  for (const View* v = src; v; v = v->parent_) {
    *point += v->origin().OffsetFromOrigin();
  }
}

// static
void View::ConvertPointToTarget(const View* source,
                                const View* target,
                                gfx::Point* point) {
  if (source == target) {
    return;
  }
  const View* source_root = source;
  while (source_root->parent_) {
    source_root = source_root->parent_;
  }
  const View* target_root = target;
  while (target_root->parent_) {
    target_root = target_root->parent_;
  }
  if (source_root != target_root) {
    // Different trees meet on the screen.
    ConvertPointToScreen(source, point);
    ConvertPointFromScreen(target, point);
    return;
  }
  // Both positions are taken to the top of the tree and subtracted. With the source at (10, 20)
  // and the target at (4, 5) under a root at (0, 0), the point (1, 1) becomes (11, 21) and then
  // (7, 16).
  ConvertPointToWidget(source, point);
  gfx::Point target_origin;
  ConvertPointToWidget(target, &target_origin);
  *point -= target_origin.OffsetFromOrigin();
}

// static
void View::ConvertRectToTarget(const View* source,
                               const View* target,
                               gfx::Rect* rect) {
  gfx::Point origin = rect->origin();
  ConvertPointToTarget(source, target, &origin);
  rect->set_origin(origin);
}

// static
void View::ConvertPointToScreen(const View* src, gfx::Point* point) {
  ConvertPointToWidget(src, point);
  if (const Widget* widget = src->GetWidget()) {
    *point += widget->GetClientAreaBoundsInScreen().origin().OffsetFromOrigin();
  }
}

// static
void View::ConvertPointFromScreen(const View* dst, gfx::Point* point) {
  gfx::Point origin;
  ConvertPointToScreen(dst, &origin);
  *point -= origin.OffsetFromOrigin();
}

void View::SetVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  visible_ = visible;
  if (parent_) {
    parent_->ChildVisibilityChanged(this);
    if (parent_->layout_manager_) {
      parent_->layout_manager_->ViewVisibilitySet(parent_, this, visible);
    }
    parent_->InvalidateLayout();
  }
  PropagateVisibilityChanged(this, visible);
}

bool View::IsDrawn() const {
  for (const View* v = this; v; v = v->parent_) {
    if (!v->visible_) {
      return false;
    }
  }
  return true;
}

void View::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  OnEnabledChanged();
  for (ViewObserver& observer : observers_) {
    observer.OnViewEnabledChanged(this);
  }
}

gfx::Size View::GetPreferredSize() const {
  return GetPreferredSize(SizeBounds());
}

gfx::Size View::GetPreferredSize(const SizeBounds& available_size) const {
  if (preferred_size_) {
    return *preferred_size_;
  }
  return CalculatePreferredSize(available_size);
}

void View::SetPreferredSize(std::optional<gfx::Size> size) {
  if (preferred_size_ == size) {
    return;
  }
  preferred_size_ = size;
  PreferredSizeChanged();
}

gfx::Size View::CalculatePreferredSize(const SizeBounds& available_size) const {
  if (layout_manager_) {
    return layout_manager_->GetPreferredSize(this, available_size);
  }
  return gfx::Size();
}

gfx::Size View::GetMinimumSize() const {
  if (layout_manager_) {
    return layout_manager_->GetMinimumSize(this);
  }
  return GetPreferredSize();
}

gfx::Size View::GetMaximumSize() const {
  return gfx::Size();
}

int View::GetHeightForWidth(int width) const {
  // Only the width is constrained. A view with a fixed preferred size returns the same height for
  // every width.
  return GetPreferredSize(SizeBounds(width, {})).height();
}

SizeBounds View::GetAvailableSize(const View* child) const {
  return layout_manager_ ? layout_manager_->GetAvailableSize(this, child)
                         : SizeBounds();
}

void View::SizeToPreferredSize() {
  SetSize(GetPreferredSize());
}

void View::SetLayoutManagerImpl(std::unique_ptr<LayoutManager> layout_manager) {
  layout_manager_ = std::move(layout_manager);
  if (layout_manager_) {
    layout_manager_->Installed(this);
  }
  InvalidateLayout();
}

void View::InvalidateLayout() {
  // Goes on to the parent even when the flag was already set, so a repeated call can still reach
  // the root's widget.
  needs_layout_ = true;
  if (layout_manager_) {
    layout_manager_->InvalidateLayout();
  }
  if (parent_) {
    parent_->InvalidateLayout();
  } else if (Widget* widget = GetWidgetForRoot()) {
    widget->ScheduleLayout();
  }
}

void View::DeprecatedLayoutImmediately() {
  LayoutImmediately();
}

void View::LayoutImmediately() {
  // Cleared before Layout() so that an invalidation raised during it is not lost.
  needs_layout_ = false;
  Layout(PassKey());
  // Children whose bounds did not change were not laid out by SetBoundsRect.
  const Views children = children_;
  // The copy keeps the loop valid if a child's layout edits children_, and the parent check skips
  // a child that has moved elsewhere.
  for (View* child : children) {
    if (child->parent_ == this && child->needs_layout_) {
      child->LayoutImmediately();
    }
  }
}

void View::Layout(PassKey) {
  if (layout_manager_) {
    layout_manager_->Layout(this);
  }
}

void View::PreferredSizeChanged() {
  if (parent_) {
    parent_->ChildPreferredSizeChanged(this);
  }
  InvalidateLayout();
  for (ViewObserver& observer : observers_) {
    observer.OnViewPreferredSizeChanged(this);
  }
}

void View::SetBackground(std::unique_ptr<Background> background) {
  background_ = std::move(background);
}

void View::SetBorder(std::unique_ptr<Border> border) {
  const gfx::Insets old_insets = GetInsets();
  border_ = std::move(border);
  if (GetInsets() != old_insets) {
    PreferredSizeChanged();
  }
}

std::u16string View::GetTooltipText(const gfx::Point& p) const {
  return std::u16string();
}

void View::ScrollRectToVisible(const gfx::Rect& rect) {
  // Each level restates the rect in its parent's coordinates until an override handles it; at the
  // root the request ends without effect.
  if (parent_) {
    parent_->ScrollRectToVisible(rect + origin().OffsetFromOrigin());
  }
}

bool View::HitTestPoint(const gfx::Point& point) const {
  return GetLocalBounds().Contains(point);
}

View* View::GetEventHandlerForPoint(const gfx::Point& point) {
  // Searched last to first, the reverse of paint order, so the topmost child under the point wins.
  // A point (15, 15) is tested on a child at (10, 10) as (5, 5). With no child hit, this view is
  // returned without testing its own bounds.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    View* child = *it;
    if (!child->GetVisible() || !child->CanProcessEventsWithinSubtree()) {
      continue;
    }
    const gfx::Point child_point = point - child->origin().OffsetFromOrigin();
    if (child->HitTestPoint(child_point)) {
      return child->GetEventHandlerForPoint(child_point);
    }
  }
  return this;
}

bool View::OnMousePressed(const ui::MouseEvent& event) {
  return false;
}

bool View::OnMouseDragged(const ui::MouseEvent& event) {
  return false;
}

void View::OnMouseReleased(const ui::MouseEvent& event) {}

void View::AddObserver(ViewObserver* observer) {
  observers_.AddObserver(observer);
}

void View::RemoveObserver(ViewObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool View::HasObserver(const ViewObserver* observer) const {
  return observers_.HasObserver(observer);
}

void View::PropagateAddedToWidget(Widget* widget) {
  // Children are told before their parent, so AddedToWidget() here runs after the subtree has been
  // notified. OnThemeChanged() comes before it, so colours set there are ready by then.
  const Views children = children_;
  for (View* child : children) {
    child->PropagateAddedToWidget(widget);
  }
  OnThemeChanged();
  AddedToWidget();
  for (ViewObserver& observer : observers_) {
    observer.OnViewAddedToWidget(this);
  }
}

void View::PropagateRemovedFromWidget(Widget* widget) {
  const Views children = children_;
  for (View* child : children) {
    child->PropagateRemovedFromWidget(widget);
  }
  RemovedFromWidget();
  for (ViewObserver& observer : observers_) {
    observer.OnViewRemovedFromWidget(this);
  }
}

void View::PropagateVisibilityChanged(View* starting_from, bool is_visible) {
  // Unlike the widget notifications, this goes parent first. Descendants that are hidden
  // themselves are told too, so `is_visible` is the new state of `starting_from`, not of the
  // receiver.
  VisibilityChanged(starting_from, is_visible);
  for (ViewObserver& observer : observers_) {
    observer.OnViewVisibilityChanged(this, starting_from);
  }
  const Views children = children_;
  for (View* child : children) {
    child->PropagateVisibilityChanged(starting_from, is_visible);
  }
}

void View::NotifyHierarchyChanged(const ViewHierarchyChangedDetails& details) {
  // The parent and the moved subtree hear of it, as on the platform.
  for (View* v = this; v; v = v->parent_) {
    v->ViewHierarchyChanged(details);
  }
  // The walk above covers only this view and its ancestors, so the child needs its own call; on
  // removal its parent_ is already null.
  details.child->ViewHierarchyChanged(details);
}

void View::Paint(gfx::Canvas* canvas) {
  if (!visible_ || bounds_.IsEmpty()) {
    return;
  }
  // Save and Restore bracket the translation and clip, so a sibling painted next starts from the
  // parent's coordinates again. The clip also applies to the children, which paint over this view
  // in list order.
  canvas->Save();
  canvas->Translate(gfx::Vector2d(bounds_.x(), bounds_.y()));
  canvas->ClipRect(GetLocalBounds());
  OnPaint(canvas);
  for (View* child : children_) {
    child->Paint(canvas);
  }
  canvas->Restore();
}

void View::OnPaint(gfx::Canvas* canvas) {
  OnPaintBackground(canvas);
  OnPaintBorder(canvas);
}

void View::OnPaintBackground(gfx::Canvas* canvas) {
  if (background_) {
    background_->Paint(canvas, this);
  }
}

void View::OnPaintBorder(gfx::Canvas* canvas) {
  if (border_) {
    border_->Paint(*this, canvas);
  }
}

}  // namespace views
