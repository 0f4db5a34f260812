// Stand-in for the platform's ui base types: menu source types and button
// styles.
#ifndef UI_BASE_UI_BASE_TYPES_H_
#define UI_BASE_UI_BASE_TYPES_H_

namespace ui {

enum MenuSourceType {
  MENU_SOURCE_NONE = 0,
  MENU_SOURCE_MOUSE,
  MENU_SOURCE_KEYBOARD,
  MENU_SOURCE_TOUCH,
  MENU_SOURCE_TOUCH_EDIT_MENU,
  MENU_SOURCE_LONG_PRESS,
  MENU_SOURCE_LONG_TAP,
  MENU_SOURCE_TOUCH_HANDLE,
  MENU_SOURCE_STYLUS,
  MENU_SOURCE_ADJUST_SELECTION,
  MENU_SOURCE_ADJUST_SELECTION_RESET,
};

enum class ButtonStyle {
  kDefault,
  kProminent,
  kTonal,
  kText,
};

}  // namespace ui

#endif  // UI_BASE_UI_BASE_TYPES_H_
