/*
 * Turns an image model, a view's background and a view's border into gfx::Canvas draw calls.
 * Colours stay unresolved until paint time, when the colour provider turns them into an SkColor,
 * so the result follows the provider in force at that moment. Background and border draw in the
 * view's local coordinates, with (0, 0) at its top left, so the canvas must already be translated
 * there, as View::Paint does.
 */
#include "ui/views/painting.h"

#include <algorithm>
#include <string_view>

#include "ui/base/models/image_model.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/vector_icon_types.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/view.h"

namespace views {

void PaintImageModel(gfx::Canvas* canvas,
                     const ui::ImageModel& image,
                     const gfx::Rect& rect,
                     const ui::ColorProvider* color_provider) {
  if (rect.IsEmpty()) {
    return;
  }
  if (image.IsImage()) {
    canvas->DrawBitmap(image.GetImage().AsBitmap(), rect.x(), rect.y(),
                       rect.width(), rect.height());
    return;
  }
  // A model that holds neither a bitmap nor a vector icon draws nothing.
  if (!image.IsVectorIcon()) {
    return;
  }
  // Vector icons have no path data here; each known one gets a plain glyph
  // of its meaning in its colour.
  const ui::VectorIconModel& icon = image.GetVectorIcon();
  const SkColor color = icon.color().ResolveToSkColor(color_provider);
  const std::string_view name = icon.vector_icon()->name;
  // The glyph fills the largest centred square. A 20x16 rect at (0, 0) gives size 16, x 2, y 0 and
  // a margin m of 4; the floor of 1 on m matters only for sizes below 4.
  const int size = std::min(rect.width(), rect.height());
  const int x = rect.x() + (rect.width() - size) / 2;
  const int y = rect.y() + (rect.height() - size) / 2;
  const int m = std::max(1, size / 4);
  if (name == "close" || name == "close_rounded") {
    const float stroke = std::max(1.5f, size / 9.0f);
    canvas->DrawLine(x + m, y + m, x + size - m, y + size - m, stroke, color);
    canvas->DrawLine(x + size - m, y + m, x + m, y + size - m, stroke, color);
    return;
  }
  if (name == "product") {
    canvas->FillCircle(x + size / 2, y + size / 2, size / 2.0f, color);
    canvas->FillCircle(x + size / 2, y + size / 2, size / 4.0f,
                       SkColorSetARGB(0xFF, 0xFF, 0xFF, 0xFF));
    return;
  }
  canvas->FillRoundRect(gfx::Rect(x + 1, y + 1, size - 2, size - 2), 3.0f,
                        color);
}

void Background::Paint(gfx::Canvas* canvas, View* view) const {
  const SkColor color = color_.ResolveToSkColor(view->GetColorProvider());
  if (radius_ > 0) {
    canvas->FillRoundRect(view->GetLocalBounds(), radius_, color);
  } else {
    canvas->FillRect(view->GetLocalBounds(), color);
  }
}

void Border::Paint(const View& view, gfx::Canvas* canvas) const {
  if (!color_) {
    return;
  }
  const SkColor color = color_->ResolveToSkColor(view.GetColorProvider());
  const gfx::Rect bounds = view.GetLocalBounds();
  switch (kind_) {
    case Kind::kEmpty:
      return;
    case Kind::kSolidSided: {
      // Each side is a strip as thick as its inset, so a zero inset gives an empty strip. With
      // bounds of 100x40 and a bottom inset of 2, the bottom strip starts at (0, 38) and is 100x2.
      const gfx::Insets& i = insets_;
      canvas->FillRect(gfx::Rect(0, 0, bounds.width(), i.top()), color);
      canvas->FillRect(gfx::Rect(0, bounds.height() - i.bottom(),
                                 bounds.width(), i.bottom()),
                       color);
      canvas->FillRect(gfx::Rect(0, 0, i.left(), bounds.height()), color);
      canvas->FillRect(
          gfx::Rect(bounds.width() - i.right(), 0, i.right(), bounds.height()),
          color);
      return;
    }
    case Kind::kSolid:
    case Kind::kRoundedRect:
    case Kind::kPadded:
      // A padded border paints the border it pads, along the outer edge.
      canvas->StrokeRoundRect(bounds, corner_radius_, thickness_, color);
      return;
  }
}

}  // namespace views
