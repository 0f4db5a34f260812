// Painting helpers shared by the stand-in views.
#ifndef UI_VIEWS_PAINTING_H_
#define UI_VIEWS_PAINTING_H_

#include "ui/gfx/geometry/rect.h"

namespace gfx {
class Canvas;
}  // namespace gfx

namespace ui {
class ColorProvider;
class ImageModel;
}  // namespace ui

namespace views {

// Paints `image` into `rect`: a bitmap scaled to it, a vector icon centred in
// it in the icon's colour.
void PaintImageModel(gfx::Canvas* canvas,
                     const ui::ImageModel& image,
                     const gfx::Rect& rect,
                     const ui::ColorProvider* color_provider);

}  // namespace views

#endif  // UI_VIEWS_PAINTING_H_
