// Stand-in for the platform's ui::ColorProvider: resolves colour ids to
// colours. Headless, every window shares one fixed light palette; an id
// without an entry resolves to gfx::kPlaceholderColor.
#ifndef UI_COLOR_COLOR_PROVIDER_H_
#define UI_COLOR_COLOR_PROVIDER_H_

#include <map>

#include "third_party/skia/include/core/SkColor.h"
#include "ui/color/color_id.h"

namespace gfx {
inline constexpr SkColor kPlaceholderColor = SK_ColorMAGENTA;
}  // namespace gfx

namespace ui {

class ColorProvider {
 public:
  // The fixed palette.
  ColorProvider();
  ColorProvider(const ColorProvider&) = delete;
  ColorProvider& operator=(const ColorProvider&) = delete;
  ~ColorProvider();

  // The provider windows use.
  static const ColorProvider& GetDefault();

  SkColor GetColor(ColorId id) const;
  void SetColorForTesting(ColorId id, SkColor color) { colors_[id] = color; }

 private:
  std::map<ColorId, SkColor> colors_;
};

}  // namespace ui

#endif  // UI_COLOR_COLOR_PROVIDER_H_
