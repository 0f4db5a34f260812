/*
 * Tracks one menu model as showing or not, without drawing a menu. RunMenuAt opens it, and Cancel,
 * ActivateItemForTesting or destruction ends it, with the model told at both ends. A process-wide
 * pointer names the runner that was run last, and a closing runner clears it if it still points to
 * that runner.
 */
#include "ui/views/controls/menu/menu_runner.h"

#include "base/check.h"

namespace views {
namespace {

MenuRunner*& RunningMenu() {
  static MenuRunner* running = nullptr;
  return running;
}

}  // namespace

MenuRunner::MenuRunner(ui::MenuModel* menu_model,
                       int32_t run_types,
                       base::RepeatingClosure on_menu_closed_callback)
    : model_(menu_model),
      run_types_(run_types),
      on_menu_closed_callback_(std::move(on_menu_closed_callback)) {
  CHECK(model_);
}

MenuRunner::~MenuRunner() {
  if (running_) {
    running_ = false;
    model_->MenuWillClose();
  }
  if (RunningMenu() == this) {
    RunningMenu() = nullptr;
  }
}

void MenuRunner::RunMenuAt(Widget* parent,
                           MenuButtonController* button_controller,
                           const gfx::Rect& bounds,
                           MenuAnchorPosition anchor,
                           ui::MenuSourceType source_type,
                           gfx::NativeView native_view_for_gestures) {
  // Running again moves the open menu.
  parent_ = parent;
  bounds_ = bounds;
  anchor_ = anchor;
  source_type_ = source_type;
  RunningMenu() = this;
  // MenuWillShow goes out once per opening, so a second RunMenuAt on an open menu changes the
  // anchor without a second notice to the model.
  if (!running_) {
    running_ = true;
    model_->MenuWillShow();
  }
}

void MenuRunner::Cancel() {
  if (running_) {
    Close();
  }
}

// static
MenuRunner* MenuRunner::GetRunningMenuForTesting() {
  return RunningMenu();
}

void MenuRunner::ActivateItemForTesting(size_t index, int event_flags) {
  CHECK(running_) << "no menu is showing";
  CHECK_LT(index, model_->GetItemCount());
  // MenuWillClose and ActivatedAt may destroy this runner, so the model is held in a local and the
  // weak pointer is checked before the callback member is touched.
  ui::MenuModel* model = model_;
  base::WeakPtr<MenuRunner> weak_this = weak_factory_.GetWeakPtr();
  running_ = false;
  if (RunningMenu() == this) {
    RunningMenu() = nullptr;
  }
  model->MenuWillClose();
  model->ActivatedAt(index, event_flags);
  if (weak_this && on_menu_closed_callback_) {
    on_menu_closed_callback_.Run();
  }
}

void MenuRunner::Close() {
  running_ = false;
  if (RunningMenu() == this) {
    RunningMenu() = nullptr;
  }
  model_->MenuWillClose();
  if (on_menu_closed_callback_) {
    on_menu_closed_callback_.Run();
  }
}

}  // namespace views
