// Stand-in for the platform's gfx text measuring helpers, over the fixed
// metric of gfx::FontList.
#ifndef UI_GFX_TEXT_UTILS_H_
#define UI_GFX_TEXT_UTILS_H_

#include <string>
#include <vector>

#include "ui/gfx/font_list.h"

namespace gfx {

int GetStringWidth(const std::u16string& text, const FontList& font_list);

// Word-wraps `text` to lines no wider than `width` (a word wider than that is
// broken between code units); '\n' always breaks. A width <= 0 only breaks at
// '\n'.
std::vector<std::u16string> WrapText(const std::u16string& text,
                                     const FontList& font_list,
                                     int width);

// Cuts `text` to fit `width`, ending it with an ellipsis when cut.
std::u16string ElideText(const std::u16string& text,
                         const FontList& font_list,
                         int width);

}  // namespace gfx

#endif  // UI_GFX_TEXT_UTILS_H_
