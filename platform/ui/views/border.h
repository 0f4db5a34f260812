// Stand-in for the platform's views::Border: insets a view's contents and,
// for the painted kinds, has a colour, thickness and corner radius, painted
// over the view's background. The look is kept for reading back.
#ifndef UI_VIEWS_BORDER_H_
#define UI_VIEWS_BORDER_H_

#include <memory>
#include <optional>

#include "ui/color/color_variant.h"
#include "ui/gfx/geometry/insets.h"

namespace gfx {
class Canvas;
}  // namespace gfx

namespace views {

class View;

class Border {
 public:
  enum class Kind {
    kEmpty,
    kSolid,
    kSolidSided,
    kRoundedRect,
    kPadded,
  };

  Border(Kind kind,
         const gfx::Insets& insets,
         std::optional<ui::ColorVariant> color,
         int thickness,
         float corner_radius)
      : kind_(kind),
        insets_(insets),
        color_(color),
        thickness_(thickness),
        corner_radius_(corner_radius) {}
  virtual ~Border() = default;

  virtual gfx::Insets GetInsets() const { return insets_; }
  gfx::Size GetMinimumSize() const { return insets_.size(); }
  // Paints along the edges of `view`'s local bounds; an empty border paints
  // nothing.
  virtual void Paint(const View& view, gfx::Canvas* canvas) const;

  Kind kind() const { return kind_; }
  // None for an empty border.
  const std::optional<ui::ColorVariant>& color() const { return color_; }
  int thickness() const { return thickness_; }
  float corner_radius() const { return corner_radius_; }

 private:
  const Kind kind_;
  const gfx::Insets insets_;
  const std::optional<ui::ColorVariant> color_;
  const int thickness_;
  const float corner_radius_;
};

// No border at all.
inline std::unique_ptr<Border> NullBorder() {
  return nullptr;
}
inline std::unique_ptr<Border> CreateEmptyBorder(const gfx::Insets& insets) {
  return std::make_unique<Border>(Border::Kind::kEmpty, insets, std::nullopt, 0,
                                  0.0f);
}
inline std::unique_ptr<Border> CreateEmptyBorder(int thickness) {
  return CreateEmptyBorder(gfx::Insets(thickness));
}
inline std::unique_ptr<Border> CreateSolidBorder(int thickness,
                                                 ui::ColorVariant color) {
  return std::make_unique<Border>(Border::Kind::kSolid, gfx::Insets(thickness),
                                  color, thickness, 0.0f);
}
inline std::unique_ptr<Border> CreateSolidSidedBorder(const gfx::Insets& insets,
                                                      ui::ColorVariant color) {
  return std::make_unique<Border>(Border::Kind::kSolidSided, insets, color, 0,
                                  0.0f);
}
inline std::unique_ptr<Border> CreateRoundedRectBorder(int thickness,
                                                       float corner_radius,
                                                       ui::ColorVariant color) {
  return std::make_unique<Border>(Border::Kind::kRoundedRect,
                                  gfx::Insets(thickness), color, thickness,
                                  corner_radius);
}
inline std::unique_ptr<Border> CreateThemedRoundedRectBorder(
    int thickness,
    float corner_radius,
    ui::ColorId color_id) {
  return CreateRoundedRectBorder(thickness, corner_radius, color_id);
}
// `border`'s look with `padding` added to its insets.
inline std::unique_ptr<Border> CreatePaddedBorder(
    std::unique_ptr<Border> border,
    const gfx::Insets& padding) {
  return std::make_unique<Border>(
      Border::Kind::kPadded, border->GetInsets() + padding, border->color(),
      border->thickness(), border->corner_radius());
}

}  // namespace views

#endif  // UI_VIEWS_BORDER_H_
