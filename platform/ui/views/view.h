// Stand-in for the platform's views::View: a node of a window's view tree with
// bounds in its parent's coordinates, visibility, enabled state, a layout
// (manager or override), preferred sizes, observers, a background and border,
// mouse handling, painting and class metadata. Headless: views lay out for
// real and paint into a gfx::Canvas (an image in memory). A view owns its
// children. UI thread only.
#ifndef UI_VIEWS_VIEW_H_
#define UI_VIEWS_VIEW_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/observer_list.h"
#include "base/types/pass_key.h"
#include "ui/base/metadata/metadata_types.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/views/accessibility/view_accessibility.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/layout/layout_manager.h"
#include "ui/views/layout/layout_types.h"
#include "ui/views/view_observer.h"

namespace gfx {
class Canvas;
}  // namespace gfx

namespace ui {
class ColorProvider;
class MouseEvent;
}  // namespace ui

namespace views {

class Widget;
class View;

namespace internal {
class RootView;
}  // namespace internal

struct ViewHierarchyChangedDetails {
  bool is_add = false;
  raw_ptr<View> parent = nullptr;
  raw_ptr<View> child = nullptr;
  raw_ptr<View> move_view = nullptr;
};

class View : public ui::metadata::MetaDataProvider {
 public:
  using Views = std::vector<View*>;
  // Only View makes one: Layout() is run by the view tree, not called.
  using PassKey = base::PassKey<View>;

  static const ui::metadata::ClassMetaData* MetaData();
  const ui::metadata::ClassMetaData* GetClassMetaData() const override;
  static constexpr const char kViewClassName[] = "View";

  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  ~View() override;

  // The name in the class's metadata.
  std::string_view GetClassName() const;

  // Tree.
  template <typename T>
  T* AddChildView(std::unique_ptr<T> view) {
    T* raw = view.get();
    AddChildViewAtImpl(std::unique_ptr<View>(view.release()), children_.size());
    return raw;
  }
  // Takes ownership of `view`.
  template <typename T>
  T* AddChildView(T* view) {
    return AddChildView(std::unique_ptr<T>(view));
  }
  template <typename T>
  T* AddChildViewAt(std::unique_ptr<T> view, size_t index) {
    T* raw = view.get();
    AddChildViewAtImpl(std::unique_ptr<View>(view.release()), index);
    return raw;
  }
  // Moves `view` (a child) to `index`, clamped to the last position.
  void ReorderChildView(View* view, size_t index);
  // Detaches `view` and hands it back.
  template <typename T>
  std::unique_ptr<T> RemoveChildViewT(T* view) {
    return std::unique_ptr<T>(
        static_cast<T*>(RemoveChildViewImpl(view).release()));
  }
  // Detaches `view` and deletes it.
  void RemoveChildViewAndDelete(View* view) { RemoveChildViewImpl(view); }
  void RemoveAllChildViews();
  const Views& children() const { return children_; }
  View* parent() { return parent_; }
  const View* parent() const { return parent_; }
  bool Contains(const View* view) const;
  std::optional<size_t> GetIndexOf(const View* view) const;
  void SetID(int id) { id_ = id; }
  int GetID() const { return id_; }
  View* GetViewByID(int id);

  // Widget.
  Widget* GetWidget();
  const Widget* GetWidget() const;
  // The widget's colour provider; null outside a widget.
  const ui::ColorProvider* GetColorProvider() const;

  // Bounds, in the parent's coordinates.
  void SetBounds(int x, int y, int width, int height);
  void SetBoundsRect(const gfx::Rect& bounds);
  void SetSize(const gfx::Size& size);
  void SetPosition(const gfx::Point& position);
  void SetX(int x);
  void SetY(int y);
  const gfx::Rect& bounds() const { return bounds_; }
  int x() const { return bounds_.x(); }
  int y() const { return bounds_.y(); }
  int width() const { return bounds_.width(); }
  int height() const { return bounds_.height(); }
  gfx::Size size() const { return bounds_.size(); }
  gfx::Point origin() const { return bounds_.origin(); }
  gfx::Rect GetLocalBounds() const { return gfx::Rect(bounds_.size()); }
  // The local bounds less the insets.
  gfx::Rect GetContentsBounds() const;
  // The border's insets.
  virtual gfx::Insets GetInsets() const;
  gfx::Rect GetBoundsInScreen() const;
  gfx::Rect GetVisibleBounds() const;

  // Coordinates.
  static void ConvertPointToTarget(const View* source,
                                   const View* target,
                                   gfx::Point* point);
  static void ConvertRectToTarget(const View* source,
                                  const View* target,
                                  gfx::Rect* rect);
  // Through the widget's screen bounds when in one.
  static void ConvertPointToScreen(const View* src, gfx::Point* point);
  static void ConvertPointFromScreen(const View* dst, gfx::Point* point);
  static void ConvertPointToWidget(const View* src, gfx::Point* point);

  // Visibility and enabled state.
  virtual void SetVisible(bool visible);
  bool GetVisible() const { return visible_; }
  // Visible, and so are all ancestors up to a widget's root.
  bool IsDrawn() const;
  void SetEnabled(bool enabled);
  bool GetEnabled() const { return enabled_; }

  // Sizes.
  gfx::Size GetPreferredSize() const;
  gfx::Size GetPreferredSize(const SizeBounds& available_size) const;
  // Overrides CalculatePreferredSize; nullopt goes back to it.
  void SetPreferredSize(std::optional<gfx::Size> size);
  virtual gfx::Size GetMinimumSize() const;
  virtual gfx::Size GetMaximumSize() const;
  virtual int GetHeightForWidth(int width) const;
  // What this view's layout offers `child` (unbounded without a layout
  // manager that says more).
  SizeBounds GetAvailableSize(const View* child) const;
  // Resizes to the preferred size, keeping the origin.
  void SizeToPreferredSize();

  // Layout.
  template <typename T>
  T* SetLayoutManager(std::unique_ptr<T> layout_manager) {
    T* raw = layout_manager.get();
    SetLayoutManagerImpl(std::unique_ptr<LayoutManager>(
        static_cast<LayoutManager*>(layout_manager.release())));
    return raw;
  }
  LayoutManager* GetLayoutManager() const { return layout_manager_.get(); }
  // Marks this view and its ancestors as needing layout; a widget lays its
  // tree out on its next turn (a posted task), or at once through
  // DeprecatedLayoutImmediately / Widget::LayoutRootViewIfNecessary.
  virtual void InvalidateLayout();
  bool needs_layout() const { return needs_layout_; }
  // Lays this view and every child that needs it out now.
  void DeprecatedLayoutImmediately();

  // Background and border.
  void SetBackground(std::unique_ptr<Background> background);
  Background* background() { return background_.get(); }
  const Background* background() const { return background_.get(); }
  void SetBorder(std::unique_ptr<Border> border);
  Border* GetBorder() { return border_.get(); }
  const Border* GetBorder() const { return border_.get(); }

  // Painting: when visible, paints this view and then its children into
  // `canvas`, whose origin is this view's parent's, clipped to this view's
  // bounds.
  void Paint(gfx::Canvas* canvas);

  // Accessibility and tooltips.
  ViewAccessibility& GetViewAccessibility() { return view_accessibility_; }
  const ViewAccessibility& GetViewAccessibility() const {
    return view_accessibility_;
  }
  void SetAccessibleName(const std::u16string& name) {
    view_accessibility_.SetName(name);
  }
  std::u16string GetAccessibleName() const {
    return view_accessibility_.GetCachedName();
  }
  virtual std::u16string GetTooltipText(const gfx::Point& p) const;

  // Scrolling: asks the enclosing scroll view (if any) to show `rect`, in
  // this view's coordinates.
  virtual void ScrollRectToVisible(const gfx::Rect& rect);
  void ScrollViewToVisible() { ScrollRectToVisible(GetLocalBounds()); }

  // Events, in this view's coordinates.
  virtual bool HitTestPoint(const gfx::Point& point) const;
  // The deepest visible, enabled descendant (or this view) under `point`.
  View* GetEventHandlerForPoint(const gfx::Point& point);
  virtual bool CanProcessEventsWithinSubtree() const { return true; }
  virtual bool OnMousePressed(const ui::MouseEvent& event);
  virtual bool OnMouseDragged(const ui::MouseEvent& event);
  virtual void OnMouseReleased(const ui::MouseEvent& event);
  virtual void OnMouseCaptureLost() {}
  virtual void OnMouseMoved(const ui::MouseEvent& event) {}
  virtual void OnMouseEntered(const ui::MouseEvent& event) {}
  virtual void OnMouseExited(const ui::MouseEvent& event) {}

  // Observers.
  void AddObserver(ViewObserver* observer);
  void RemoveObserver(ViewObserver* observer);
  bool HasObserver(const ViewObserver* observer) const;

 protected:
  virtual gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const;
  // Paints this view's own look, in its local coordinates, under its
  // children: the background, then the border, by default.
  virtual void OnPaint(gfx::Canvas* canvas);
  virtual void OnPaintBackground(gfx::Canvas* canvas);
  virtual void OnPaintBorder(gfx::Canvas* canvas);
  // Lays the children out: through the layout manager by default.
  virtual void Layout(PassKey);
  // Runs Layout of SuperT on `view` (for overrides that extend it).
  template <typename SuperT, typename T>
  static void LayoutSuperclass(T* view) {
    view->SuperT::Layout(PassKey());
  }
  // Tells observers and the parent, and invalidates layout.
  virtual void PreferredSizeChanged();
  virtual void ChildPreferredSizeChanged(View* child) {}
  virtual void ChildVisibilityChanged(View* child) {}
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds) {}
  virtual void OnEnabledChanged() {}
  virtual void VisibilityChanged(View* starting_from, bool is_visible) {}
  virtual void ViewHierarchyChanged(
      const ViewHierarchyChangedDetails& details) {}
  // Run when this view, or an ancestor, joins or leaves a widget's tree.
  virtual void AddedToWidget() {}
  virtual void RemovedFromWidget() {}
  // Run once colours can be resolved (on joining a widget).
  virtual void OnThemeChanged() {}

 private:
  friend class internal::RootView;
  friend class Widget;

  void AddChildViewAtImpl(std::unique_ptr<View> view, size_t index);
  std::unique_ptr<View> RemoveChildViewImpl(View* view);
  void SetLayoutManagerImpl(std::unique_ptr<LayoutManager> layout_manager);
  void LayoutImmediately();
  void PropagateAddedToWidget(Widget* widget);
  void PropagateRemovedFromWidget(Widget* widget);
  void PropagateVisibilityChanged(View* starting_from, bool is_visible);
  void NotifyHierarchyChanged(const ViewHierarchyChangedDetails& details);
  // The widget whose root view this is, for the root only.
  virtual Widget* GetWidgetForRoot() const { return nullptr; }

  raw_ptr<View> parent_ = nullptr;
  Views children_;
  gfx::Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  bool needs_layout_ = true;
  int id_ = 0;
  std::optional<gfx::Size> preferred_size_;
  std::unique_ptr<LayoutManager> layout_manager_;
  std::unique_ptr<Background> background_;
  std::unique_ptr<Border> border_;
  ViewAccessibility view_accessibility_;
  base::ObserverList<ViewObserver> observers_;
};

}  // namespace views

#endif  // UI_VIEWS_VIEW_H_
