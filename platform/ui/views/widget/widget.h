// Stand-in for the platform's views::Widget: a window holding a tree of
// views. Headless: the window is a record of screen bounds, visibility,
// activation, its parent window and its owned and child windows. The widget
// lays its root view out for real, routes mouse events to the views, and
// paints them into an image on request. UI thread only.
//
// Ownership as on the platform: with NATIVE_WIDGET_OWNS_WIDGET the widget
// deletes itself when its window goes (CloseNow, or Close on the next turn);
// with CLIENT_OWNS_WIDGET the client deletes the widget, and Close/CloseNow
// only destroy the window (the views go, the widget object stays).
#ifndef UI_VIEWS_WIDGET_WIDGET_H_
#define UI_VIEWS_WIDGET_WIDGET_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/views/widget/widget_observer.h"

namespace gfx {
class Canvas;
}  // namespace gfx

namespace ui {
class ColorProvider;
class MouseEvent;
}  // namespace ui

namespace views {

class View;

namespace internal {
class RootView;
}  // namespace internal

class Widget {
 public:
  using Widgets = std::set<Widget*>;

  struct InitParams {
    enum Type {
      TYPE_WINDOW,
      TYPE_WINDOW_FRAMELESS,
      TYPE_CONTROL,
      TYPE_POPUP,
      TYPE_MENU,
      TYPE_TOOLTIP,
      TYPE_BUBBLE,
      TYPE_DRAG,
    };
    enum Ownership {
      NATIVE_WIDGET_OWNS_WIDGET,
      WIDGET_OWNS_NATIVE_WIDGET,
      CLIENT_OWNS_WIDGET,
    };
    enum class Activatable { kDefault, kYes, kNo };
    enum class WindowOpacity { kInferred, kOpaque, kTranslucent };
    enum class ShadowType { kDefault, kNone, kDrop };

    explicit InitParams(Type type = TYPE_WINDOW);
    InitParams(Ownership ownership, Type type);

    // Activatable unless told otherwise; popups, menus, controls, tooltips
    // and drag images are not by default.
    bool CanActivate() const;

    Type type = TYPE_WINDOW;
    Ownership ownership = NATIVE_WIDGET_OWNS_WIDGET;
    Activatable activatable = Activatable::kDefault;
    WindowOpacity opacity = WindowOpacity::kInferred;
    ShadowType shadow_type = ShadowType::kDefault;
    std::string name;
    // The window this one belongs to: a child window (`child`, or a
    // TYPE_CONTROL) lives inside it, any other is owned by it. Both go with
    // it.
    gfx::NativeView parent = nullptr;
    bool child = false;
    // In screen coordinates.
    gfx::Rect bounds;
    bool accept_events = true;
  };

  Widget();
  explicit Widget(InitParams params);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

  static Widget* GetWidgetForNativeView(gfx::NativeView native_view);
  static Widget* GetWidgetForNativeWindow(gfx::NativeWindow native_window);
  // The widget of `native_view` and, recursively, its child widgets.
  static void GetAllChildWidgets(gfx::NativeView native_view,
                                 Widgets* children);
  // The widgets owned by the widget of `native_view`, recursively, with their
  // child widgets.
  static void GetAllOwnedWidgets(gfx::NativeView native_view, Widgets* owned);

  void Init(InitParams params);

  // The contents fill the root view.
  template <typename T>
  T* SetContentsView(std::unique_ptr<T> view) {
    T* raw = view.get();
    SetContentsViewImpl(std::unique_ptr<View>(view.release()));
    return raw;
  }
  View* GetContentsView();
  View* GetRootView();
  const View* GetRootView() const;

  // Null once the window is gone.
  gfx::NativeView GetNativeView() const;
  gfx::NativeWindow GetNativeWindow() const;
  Widget* parent() { return parent_; }
  const Widget* parent() const { return parent_; }
  Widget* GetTopLevelWidget();
  bool is_top_level() const { return !is_child_; }
  const std::string& GetName() const { return params_.name; }
  InitParams::Type type() const { return params_.type; }
  const InitParams& init_params_for_testing() const { return params_; }

  // Bounds, in screen coordinates.
  void SetBounds(const gfx::Rect& bounds);
  void SetSize(const gfx::Size& size);
  gfx::Rect GetWindowBoundsInScreen() const;
  gfx::Rect GetClientAreaBoundsInScreen() const;
  gfx::Rect GetRestoredBounds() const;
  // The screen's work area (a fixed 1920x1080 display headless).
  gfx::Rect GetWorkAreaBoundsInScreen() const;

  void Show();
  void ShowInactive();
  void Hide();
  bool IsVisible() const;
  void Activate();
  void Deactivate();
  bool IsActive() const;
  bool CanActivate() const;

  // Hides now and destroys the window on the next turn of the current
  // sequence (at once when there is none).
  void Close();
  // Destroys the window now.
  void CloseNow();
  bool IsClosed() const;

  // The window's screen-capture setting.
  void SetAllowScreenshots(bool allow) { allow_screenshots_ = allow; }
  bool AreScreenshotsAllowed() const { return allow_screenshots_; }

  void AddObserver(WidgetObserver* observer);
  void RemoveObserver(WidgetObserver* observer);
  bool HasObserver(const WidgetObserver* observer) const;

  const ui::ColorProvider* GetColorProvider() const;

  // Lays the root view out if anything asked for it.
  void LayoutRootViewIfNecessary();

  // Paints the window into an image of its size: its views, then the visible
  // windows it holds or owns (in the order they were made, each over the
  // ones before), at their places relative to this one.
  std::unique_ptr<gfx::Canvas> PaintToCanvas();

  // Routes a mouse event, located in the root view's coordinates, to the
  // views: a press goes to the deepest view under it and up its ancestors
  // until one takes it; drags and the release go to the view that took the
  // press; moves track the hovered view.
  void OnMouseEvent(ui::MouseEvent* event);

 private:
  friend class View;

  void SetContentsViewImpl(std::unique_ptr<View> view);
  void DestroyNativeWidget();
  void ScheduleLayout();
  void ViewRemovedFromTree(View* view);
  void SetActive(bool active);
  void PaintInto(gfx::Canvas* canvas, const gfx::Point& origin);

  InitParams params_;
  std::unique_ptr<gfx::HeadlessNativeWindow> native_window_;
  std::unique_ptr<internal::RootView> root_view_;
  raw_ptr<View> contents_view_ = nullptr;
  raw_ptr<Widget> parent_ = nullptr;
  bool is_child_ = false;
  std::vector<Widget*> children_;
  gfx::Rect bounds_;
  bool visible_ = false;
  bool closed_ = false;
  bool destroying_ = false;
  bool deleting_ = false;
  bool allow_screenshots_ = true;
  bool layout_scheduled_ = false;
  raw_ptr<View> pressed_view_ = nullptr;
  raw_ptr<View> hovered_view_ = nullptr;
  base::ObserverList<WidgetObserver> observers_;
  base::WeakPtrFactory<Widget> weak_factory_{this};
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_H_
