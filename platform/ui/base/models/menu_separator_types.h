// Stand-in for the platform's ui::MenuSeparatorType.
#ifndef UI_BASE_MODELS_MENU_SEPARATOR_TYPES_H_
#define UI_BASE_MODELS_MENU_SEPARATOR_TYPES_H_

namespace ui {

enum MenuSeparatorType {
  NORMAL_SEPARATOR,
  LOWER_SEPARATOR,
  UPPER_SEPARATOR,
  SPACING_SEPARATOR,
  VERTICAL_SEPARATOR,
  PADDED_SEPARATOR,
};

}  // namespace ui

#endif  // UI_BASE_MODELS_MENU_SEPARATOR_TYPES_H_
