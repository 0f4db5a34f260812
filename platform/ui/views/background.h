// Stand-in for the platform's views::Background: a solid or rounded-rectangle
// fill of a fixed colour or a colour id (resolved by the view's window when it
// paints). The colour and radius are kept for reading back.
#ifndef UI_VIEWS_BACKGROUND_H_
#define UI_VIEWS_BACKGROUND_H_

#include <memory>

#include "ui/color/color_variant.h"

namespace gfx {
class Canvas;
}  // namespace gfx

namespace views {

class View;

class Background {
 public:
  Background(ui::ColorVariant color, float radius)
      : color_(color), radius_(radius) {}
  virtual ~Background() = default;

  const ui::ColorVariant& color() const { return color_; }
  // 0 for a solid fill.
  float radius() const { return radius_; }

  // Fills `view`'s local bounds.
  virtual void Paint(gfx::Canvas* canvas, View* view) const;

 private:
  ui::ColorVariant color_;
  float radius_;
};

inline std::unique_ptr<Background> CreateSolidBackground(
    ui::ColorVariant color) {
  return std::make_unique<Background>(color, 0.0f);
}
inline std::unique_ptr<Background> CreateRoundedRectBackground(
    ui::ColorVariant color,
    float radius) {
  return std::make_unique<Background>(color, radius);
}
inline std::unique_ptr<Background> CreateThemedSolidBackground(
    ui::ColorId color_id) {
  return CreateSolidBackground(color_id);
}
inline std::unique_ptr<Background> CreateThemedRoundedRectBackground(
    ui::ColorId color_id,
    float radius) {
  return CreateRoundedRectBackground(color_id, radius);
}

}  // namespace views

#endif  // UI_VIEWS_BACKGROUND_H_
