// Stand-in for the platform's views typography: text contexts and styles.
// Headless, every context uses the default UI font; the emphasized style is
// semibold.
#ifndef UI_VIEWS_STYLE_TYPOGRAPHY_H_
#define UI_VIEWS_STYLE_TYPOGRAPHY_H_

#include "ui/gfx/font_list.h"

namespace views::style {

enum TextContext {
  CONTEXT_LABEL = 0,
  CONTEXT_BUTTON,
  CONTEXT_BUTTON_MD,
  CONTEXT_DIALOG_TITLE,
  CONTEXT_DIALOG_BODY_TEXT,
  CONTEXT_MENU,
  CONTEXT_TOOLTIP,
};

enum TextStyle {
  STYLE_PRIMARY = 0,
  STYLE_SECONDARY,
  STYLE_DISABLED,
  STYLE_LINK,
  STYLE_EMPHASIZED,
  STYLE_HINT,
};

// The font of `context` in `style`, from the current default UI font.
inline gfx::FontList GetFont(int context, int style) {
  gfx::FontList font_list;
  if (style == STYLE_EMPHASIZED || context == CONTEXT_DIALOG_TITLE) {
    font_list = font_list.DeriveWithWeight(gfx::Font::Weight::SEMIBOLD);
  }
  return font_list;
}

}  // namespace views::style

#endif  // UI_VIEWS_STYLE_TYPOGRAPHY_H_
