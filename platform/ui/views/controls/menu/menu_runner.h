// Stand-in for the platform's views::MenuRunner: shows a menu model at an
// anchor. Headless, a running menu is a record of the model, the parent
// widget and the anchor until it is cancelled, an item is picked, or the
// runner goes; tests pick an item with ActivateItemForTesting, which closes
// the menu and runs the model's command as a click would. UI thread only.
#ifndef UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_
#define UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "ui/base/models/menu_model.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/views/controls/menu/menu_types.h"

namespace views {

class MenuButtonController;
class Widget;

class MenuRunner {
 public:
  enum RunTypes {
    NO_FLAGS = 0,
    HAS_MNEMONICS = 1 << 0,
    IS_NESTED = 1 << 1,
    FOR_DROP = 1 << 2,
    CONTEXT_MENU = 1 << 3,
    COMBOBOX = 1 << 4,
    NESTED_DRAG = 1 << 5,
    FIXED_ANCHOR = 1 << 6,
    INVOKED_FROM_KEYBOARD = 1 << 7,
    SHOULD_SHOW_MNEMONICS = 1 << 8,
  };

  // `menu_model` must outlive the runner.
  MenuRunner(ui::MenuModel* menu_model,
             int32_t run_types,
             base::RepeatingClosure on_menu_closed_callback =
                 base::RepeatingClosure());
  MenuRunner(const MenuRunner&) = delete;
  MenuRunner& operator=(const MenuRunner&) = delete;
  // Closes a running menu (without running its closed callback).
  ~MenuRunner();

  // `bounds` is the anchor, in screen coordinates.
  void RunMenuAt(Widget* parent,
                 MenuButtonController* button_controller,
                 const gfx::Rect& bounds,
                 MenuAnchorPosition anchor,
                 ui::MenuSourceType source_type,
                 gfx::NativeView native_view_for_gestures = nullptr);
  bool IsRunning() const { return running_; }
  // Closes the menu without picking anything.
  void Cancel();

  // The most recently run menu that is still running, if any.
  static MenuRunner* GetRunningMenuForTesting();
  ui::MenuModel* model_for_testing() const { return model_; }
  Widget* parent_for_testing() const { return parent_; }
  const gfx::Rect& anchor_bounds_for_testing() const { return bounds_; }
  MenuAnchorPosition anchor_position_for_testing() const { return anchor_; }
  ui::MenuSourceType source_type_for_testing() const { return source_type_; }
  int32_t run_types_for_testing() const { return run_types_; }
  // Picks item `index`: the menu closes, then the model runs the item.
  void ActivateItemForTesting(size_t index, int event_flags = 0);

 private:
  void Close();

  const raw_ptr<ui::MenuModel> model_;
  const int32_t run_types_;
  base::RepeatingClosure on_menu_closed_callback_;
  bool running_ = false;
  raw_ptr<Widget> parent_ = nullptr;
  gfx::Rect bounds_;
  MenuAnchorPosition anchor_ = MenuAnchorPosition::kTopLeft;
  ui::MenuSourceType source_type_ = ui::MENU_SOURCE_NONE;
  base::WeakPtrFactory<MenuRunner> weak_factory_{this};
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_
