/*
 * Implements a window without a platform window behind it: Init creates a small native handle and
 * a root view, and mouse events, layout and painting then go through that view tree. Widgets are
 * linked by parent_ and children_, which hold child and owned windows alike, and share one slot
 * for the active widget. Close hides the window and defers the rest, while CloseNow and the
 * destructor go straight to DestroyNativeWidget, where teardown happens.
 */
#include "ui/views/widget/widget.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_provider.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/layout/fill_layout.h"
#include "ui/views/view.h"
#include "ui/views/widget/root_view.h"

namespace gfx {

struct HeadlessNativeWindow {
  raw_ptr<views::Widget> widget;
};

}  // namespace gfx

namespace views {
namespace {

// Returned by reference so that SetActive can assign it. At most one widget is active at a time,
// and a widget must leave the slot before it is destroyed.
Widget*& ActiveWidget() {
  static Widget* active = nullptr;
  return active;
}

// Works on a copy, so the original keeps root coordinates and each view on the way up converts
// from them afresh. A press at (15, 16) reads (5, 6) in a view placed at (10, 10).
ui::MouseEvent EventInView(const ui::MouseEvent& event,
                           const View* root,
                           const View* view) {
  gfx::Point location = event.location();
  View::ConvertPointToTarget(root, view, &location);
  ui::MouseEvent converted(event);
  converted.set_location(location);
  return converted;
}

}  // namespace

namespace internal {

RootView::RootView(Widget* widget) : widget_(widget) {
  SetLayoutManager(std::make_unique<FillLayout>());
}

// This cannot be left to the base destructor: once this body has ended, a virtual call to
// GetWidgetForRoot no longer reaches the override below.
RootView::~RootView() {
  // The views hear that they leave the widget before they go.
  RemoveAllChildViews();
}

Widget* RootView::GetWidgetForRoot() const {
  return widget_;
}

BEGIN_METADATA(RootView)
END_METADATA

}  // namespace internal

Widget::InitParams::InitParams(Type type) : type(type) {}

Widget::InitParams::InitParams(Ownership ownership, Type type)
    : type(type), ownership(ownership) {}

// An explicit choice wins; the type decides only when activatable is left at its default.
bool Widget::InitParams::CanActivate() const {
  if (activatable != Activatable::kDefault) {
    return activatable == Activatable::kYes;
  }
  return type != TYPE_CONTROL && type != TYPE_POPUP && type != TYPE_MENU &&
         type != TYPE_TOOLTIP && type != TYPE_DRAG;
}

Widget::Widget() = default;

Widget::Widget(InitParams params) {
  Init(std::move(params));
}

Widget::~Widget() {
  // Keeps DestroyNativeWidget from calling delete on an object whose destructor is already
  // running.
  deleting_ = true;
  DestroyNativeWidget();
}

// static
Widget* Widget::GetWidgetForNativeView(gfx::NativeView native_view) {
  return native_view ? native_view->widget : nullptr;
}

// static
Widget* Widget::GetWidgetForNativeWindow(gfx::NativeWindow native_window) {
  return GetWidgetForNativeView(native_window);
}

// static
void Widget::GetAllChildWidgets(gfx::NativeView native_view,
                                Widgets* children) {
  Widget* widget = GetWidgetForNativeView(native_view);
  if (!widget) {
    return;
  }
  // The widget itself is part of the result, and the recursion then follows child windows but not
  // owned ones.
  children->insert(widget);
  for (Widget* child : widget->children_) {
    if (child->is_child_) {
      GetAllChildWidgets(child->GetNativeView(), children);
    }
  }
}

// static
void Widget::GetAllOwnedWidgets(gfx::NativeView native_view, Widgets* owned) {
  Widget* widget = GetWidgetForNativeView(native_view);
  if (!widget) {
    return;
  }
  for (Widget* child : widget->children_) {
    if (!child->is_child_) {
      // An owned window brings its child windows along. The call after it descends through both
      // kinds, so windows owned by a child window are found too.
      GetAllChildWidgets(child->GetNativeView(), owned);
    }
    GetAllOwnedWidgets(child->GetNativeView(), owned);
  }
}

void Widget::Init(InitParams params) {
  CHECK(!native_window_ && !closed_) << "Init runs once";
  params_ = std::move(params);
  native_window_ = std::make_unique<gfx::HeadlessNativeWindow>(this);
  is_child_ = params_.child || params_.type == InitParams::TYPE_CONTROL;
  parent_ = GetWidgetForNativeView(params_.parent);
  if (parent_) {
    parent_->children_.push_back(this);
  }
  bounds_ = params_.bounds;
  root_view_ = std::make_unique<internal::RootView>(this);
  root_view_->SetBoundsRect(gfx::Rect(bounds_.size()));
}

void Widget::SetContentsViewImpl(std::unique_ptr<View> view) {
  CHECK(root_view_) << "SetContentsView needs an initialized widget";
  if (contents_view_) {
    root_view_->RemoveChildViewImpl(contents_view_);
  }
  contents_view_ = root_view_->AddChildView(std::move(view));
  root_view_->DeprecatedLayoutImmediately();
}

View* Widget::GetContentsView() {
  return contents_view_;
}

View* Widget::GetRootView() {
  return root_view_.get();
}

const View* Widget::GetRootView() const {
  return root_view_.get();
}

gfx::NativeView Widget::GetNativeView() const {
  return native_window_.get();
}

gfx::NativeWindow Widget::GetNativeWindow() const {
  return native_window_.get();
}

// Climbs through child windows only, so an owned window is its own top level although it has a
// parent.
Widget* Widget::GetTopLevelWidget() {
  Widget* widget = this;
  while (widget->is_child_ && widget->parent_) {
    widget = widget->parent_;
  }
  return widget;
}

void Widget::SetBounds(const gfx::Rect& bounds) {
  if (!native_window_ || bounds == bounds_) {
    return;
  }
  bounds_ = bounds;
  root_view_->SetBoundsRect(gfx::Rect(bounds_.size()));
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetBoundsChanged(this, bounds_);
  }
}

void Widget::SetSize(const gfx::Size& size) {
  SetBounds(gfx::Rect(bounds_.origin(), size));
}

gfx::Rect Widget::GetWindowBoundsInScreen() const {
  return bounds_;
}

gfx::Rect Widget::GetClientAreaBoundsInScreen() const {
  return bounds_;
}

gfx::Rect Widget::GetRestoredBounds() const {
  return bounds_;
}

gfx::Rect Widget::GetWorkAreaBoundsInScreen() const {
  return gfx::Rect(0, 0, 1920, 1080);
}

void Widget::Show() {
  ShowInactive();
  if (IsVisible() && CanActivate()) {
    Activate();
  }
}

void Widget::ShowInactive() {
  if (!native_window_ || closed_ || visible_) {
    return;
  }
  visible_ = true;
  LayoutRootViewIfNecessary();
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetVisibilityChanged(this, true);
  }
}

void Widget::Hide() {
  if (!visible_) {
    return;
  }
  visible_ = false;
  if (IsActive()) {
    SetActive(false);
  }
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetVisibilityChanged(this, false);
  }
}

bool Widget::IsVisible() const {
  return native_window_ && visible_;
}

void Widget::Activate() {
  if (!IsVisible() || !CanActivate() || IsActive()) {
    return;
  }
  // The previous widget's observers hear of the loss before this widget takes the slot.
  if (Widget* previous = ActiveWidget()) {
    previous->SetActive(false);
  }
  SetActive(true);
}

void Widget::Deactivate() {
  if (IsActive()) {
    SetActive(false);
  }
}

bool Widget::IsActive() const {
  return ActiveWidget() == this;
}

bool Widget::CanActivate() const {
  return params_.CanActivate();
}

void Widget::SetActive(bool active) {
  ActiveWidget() = active ? this : nullptr;
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetActivationChanged(this, active);
  }
}

void Widget::Close() {
  if (!native_window_ || closed_) {
    return;
  }
  closed_ = true;
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetClosing(this);
  }
  Hide();
  // Destruction waits for a posted task, so callers further up the stack can finish with the
  // widget. The weak pointer drops the task if the widget goes first. Without a task runner the
  // window is destroyed before Close returns.
  if (base::SequencedTaskRunner::HasCurrentDefault()) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&Widget::CloseNow, weak_factory_.GetWeakPtr()));
  } else {
    CloseNow();
  }
}

void Widget::CloseNow() {
  DestroyNativeWidget();
}

bool Widget::IsClosed() const {
  return closed_ || !native_window_;
}

void Widget::DestroyNativeWidget() {
  // Turns repeated and nested calls, such as an observer closing the widget again, into no-ops.
  if (!native_window_ || destroying_) {
    return;
  }
  destroying_ = true;
  closed_ = true;
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetDestroying(this);
  }
  // Child and owned windows go with their parent, after it said so.
  while (!children_.empty()) {
    // The dependant leaves the list and loses its parent_ first, so its own teardown does not edit
    // the list being emptied here. It may delete itself, so it is not touched afterwards.
    Widget* child = children_.back();
    children_.pop_back();
    child->parent_ = nullptr;
    child->DestroyNativeWidget();
  }
  if (IsActive()) {
    SetActive(false);
  }
  visible_ = false;
  pressed_view_ = nullptr;
  hovered_view_ = nullptr;
  contents_view_ = nullptr;
  root_view_.reset();
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  }
  native_window_.reset();
  // Drops layout and close tasks still in the queue, including a layout requested while the views
  // were leaving.
  weak_factory_.InvalidateWeakPtrs();
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetDestroyed(this);
  }
  // Comes last, as the observers above are still handed a live widget. With client ownership the
  // closed object stays behind.
  if (params_.ownership == InitParams::NATIVE_WIDGET_OWNS_WIDGET &&
      !deleting_) {
    delete this;
  }
}

void Widget::AddObserver(WidgetObserver* observer) {
  observers_.AddObserver(observer);
}

void Widget::RemoveObserver(WidgetObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool Widget::HasObserver(const WidgetObserver* observer) const {
  return observers_.HasObserver(observer);
}

const ui::ColorProvider* Widget::GetColorProvider() const {
  return &ui::ColorProvider::GetDefault();
}

// Requests made before the task runs share that one task. Without a task runner nothing is posted,
// and layout waits for ShowInactive, PaintInto or a direct call.
void Widget::ScheduleLayout() {
  if (layout_scheduled_ || !native_window_ ||
      !base::SequencedTaskRunner::HasCurrentDefault()) {
    return;
  }
  layout_scheduled_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&Widget::LayoutRootViewIfNecessary,
                                weak_factory_.GetWeakPtr()));
}

void Widget::LayoutRootViewIfNecessary() {
  // Reset before the layout, so that a request made during it can post a new task.
  layout_scheduled_ = false;
  if (root_view_ && root_view_->needs_layout()) {
    root_view_->LayoutImmediately();
  }
}

void Widget::ViewRemovedFromTree(View* view) {
  // Checks the whole subtree, as the pressed view may be a descendant of the removed one; a later
  // drag or release would otherwise go to a view outside the tree.
  if (pressed_view_ && view->Contains(pressed_view_)) {
    pressed_view_ = nullptr;
  }
  if (hovered_view_ && view->Contains(hovered_view_)) {
    hovered_view_ = nullptr;
  }
}

void Widget::OnMouseEvent(ui::MouseEvent* event) {
  if (!root_view_ || !params_.accept_events) {
    return;
  }
  View* root = root_view_.get();
  switch (event->type()) {
    case ui::EventType::kMousePressed: {
      pressed_view_ = nullptr;
      for (View* view = root->GetEventHandlerForPoint(event->location());
           view && view != root; view = view->parent()) {
        // A disabled view takes the press and does nothing with it.
        if (!view->GetEnabled()) {
          break;
        }
        if (view->OnMousePressed(EventInView(*event, root, view))) {
          pressed_view_ = view;
          event->SetHandled();
          break;
        }
      }
      break;
    }
    case ui::EventType::kMouseDragged:
      if (pressed_view_ && pressed_view_->OnMouseDragged(
                               EventInView(*event, root, pressed_view_))) {
        event->SetHandled();
      }
      break;
    case ui::EventType::kMouseReleased:
      if (View* view = pressed_view_) {
        // Cleared before the call, so the press is already over while the handler runs.
        pressed_view_ = nullptr;
        view->OnMouseReleased(EventInView(*event, root, view));
        event->SetHandled();
      }
      break;
    case ui::EventType::kMouseMoved: {
      View* view = root->GetEventHandlerForPoint(event->location());
      if (view != hovered_view_) {
        if (View* old = hovered_view_) {
          hovered_view_ = nullptr;
          old->OnMouseExited(EventInView(*event, root, old));
        }
        hovered_view_ = view;
        view->OnMouseEntered(EventInView(*event, root, view));
      }
      if (hovered_view_) {
        hovered_view_->OnMouseMoved(EventInView(*event, root, hovered_view_));
      }
      break;
    }
    case ui::EventType::kMouseExited:
      if (View* old = hovered_view_) {
        hovered_view_ = nullptr;
        old->OnMouseExited(EventInView(*event, root, old));
      }
      break;
    default:
      break;
  }
}

std::unique_ptr<gfx::Canvas> Widget::PaintToCanvas() {
  auto canvas = std::make_unique<gfx::Canvas>(bounds_.size());
  PaintInto(canvas.get(), bounds_.origin());
  return canvas;
}

// The origin is the position of the canvas's top left corner in the coordinates of bounds_, and
// children get it unchanged. With origin (100, 100), a child at (110, 120) is drawn at (10, 20).
void Widget::PaintInto(gfx::Canvas* canvas, const gfx::Point& origin) {
  if (!root_view_) {
    return;
  }
  LayoutRootViewIfNecessary();
  canvas->Save();
  canvas->Translate(
      gfx::Vector2d(bounds_.x() - origin.x(), bounds_.y() - origin.y()));
  if (parent_ && params_.shadow_type == InitParams::ShadowType::kDrop) {
    // A soft edge of a few translucent rings around the window.
    for (int ring = 6; ring >= 1; --ring) {
      // The rings overlap, so the shade deepens towards the window: the pixel next to its left
      // edge lies under all six, the outermost under one.
      canvas->FillRoundRect(
          gfx::Rect(-ring, -ring + 1, bounds_.width() + 2 * ring,
                    bounds_.height() + 2 * ring),
          ring, SkColorSetARGB(0x0A, 0, 0, 0));
    }
  }
  root_view_->Paint(canvas);
  canvas->Restore();
  // Drawn after Restore, so a child's own translation is not added to this one, and in the order
  // of the list, with later windows on top.
  for (Widget* child : children_) {
    if (child->IsVisible()) {
      child->PaintInto(canvas, origin);
    }
  }
}

}  // namespace views
