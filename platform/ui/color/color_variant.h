// Stand-in for the platform's ui::ColorVariant: either a fixed colour or a
// colour id resolved later by the window's colour provider.
#ifndef UI_COLOR_COLOR_VARIANT_H_
#define UI_COLOR_COLOR_VARIANT_H_

#include <optional>
#include <variant>

#include "third_party/skia/include/core/SkColor.h"
#include "ui/color/color_id.h"
#include "ui/color/color_provider.h"

namespace ui {

class ColorVariant {
 public:
  ColorVariant() : value_(gfx::kPlaceholderColor) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  ColorVariant(SkColor color) : value_(color) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  ColorVariant(ColorId id) : value_(id) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  ColorVariant(ColorIds id) : value_(static_cast<ColorId>(id)) {}

  bool IsSkColor() const { return std::holds_alternative<SkColor>(value_); }
  bool IsColorId() const { return std::holds_alternative<ColorId>(value_); }
  std::optional<SkColor> GetSkColor() const {
    return IsSkColor() ? std::optional<SkColor>(std::get<SkColor>(value_))
                       : std::nullopt;
  }
  std::optional<ColorId> GetColorId() const {
    return IsColorId() ? std::optional<ColorId>(std::get<ColorId>(value_))
                       : std::nullopt;
  }
  // A colour id resolves through `provider` (the default palette when null).
  SkColor ResolveToSkColor(const ColorProvider* provider) const {
    if (IsSkColor()) {
      return std::get<SkColor>(value_);
    }
    return (provider ? *provider : ColorProvider::GetDefault())
        .GetColor(std::get<ColorId>(value_));
  }

  friend bool operator==(const ColorVariant&, const ColorVariant&) = default;

 private:
  std::variant<SkColor, ColorId> value_;
};

}  // namespace ui

#endif  // UI_COLOR_COLOR_VARIANT_H_
