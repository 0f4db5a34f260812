/*
 * Holds a map from colour id to a fixed colour, filled in the constructor and read by GetColor().
 * GetDefault() hands out one shared provider, built on first use, while separately constructed
 * providers start from the same palette and can be changed on their own.
 */
#include "ui/color/color_provider.h"

#include "base/no_destructor.h"

namespace ui {

// There is one entry for each id from kColorAccent to kColorWindowBackground. An id added to
// ColorIds needs an entry here as well, or it is drawn in the magenta placeholder.
ColorProvider::ColorProvider()
    : colors_({
          {kColorAccent, SkColorSetRGB(0x0B, 0x57, 0xD0)},
          {kColorAlertHighSeverity, SkColorSetRGB(0xB3, 0x26, 0x1E)},
          {kColorAlertLowSeverity, SkColorSetRGB(0x14, 0x6C, 0x2E)},
          {kColorAlertMediumSeverity, SkColorSetRGB(0xB0, 0x5A, 0x00)},
          {kColorBubbleBackground, SK_ColorWHITE},
          {kColorButtonBackground, SK_ColorWHITE},
          {kColorButtonBackgroundProminent, SkColorSetRGB(0x0B, 0x57, 0xD0)},
          {kColorButtonBorder, SkColorSetRGB(0x74, 0x77, 0x75)},
          {kColorButtonForeground, SkColorSetRGB(0x0B, 0x57, 0xD0)},
          {kColorButtonForegroundDisabled, SkColorSetRGB(0x9A, 0x9A, 0x9A)},
          {kColorButtonForegroundProminent, SK_ColorWHITE},
          {kColorDialogBackground, SK_ColorWHITE},
          {kColorDialogForeground, SkColorSetRGB(0x1F, 0x1F, 0x1F)},
          {kColorFocusableBorderFocused, SkColorSetRGB(0x0B, 0x57, 0xD0)},
          {kColorIcon, SkColorSetRGB(0x47, 0x47, 0x47)},
          {kColorIconDisabled, SkColorSetRGB(0xA8, 0xA8, 0xA8)},
          {kColorIconHovered, SkColorSetRGB(0x1F, 0x1F, 0x1F)},
          {kColorLabelForeground, SkColorSetRGB(0x1F, 0x1F, 0x1F)},
          {kColorLabelForegroundDisabled, SkColorSetRGB(0x9A, 0x9A, 0x9A)},
          {kColorLabelForegroundSecondary, SkColorSetRGB(0x47, 0x47, 0x47)},
          {kColorLinkForeground, SkColorSetRGB(0x0B, 0x57, 0xD0)},
          {kColorMenuBackground, SK_ColorWHITE},
          {kColorPrimaryBackground, SK_ColorWHITE},
          {kColorPrimaryForeground, SkColorSetRGB(0x1F, 0x1F, 0x1F)},
          {kColorProgressBar, SkColorSetRGB(0x0B, 0x57, 0xD0)},
          {kColorSeparator, SkColorSetRGB(0xC7, 0xC7, 0xC7)},
          {kColorSubtleEmphasisBackground, SkColorSetRGB(0xF1, 0xF3, 0xF4)},
          {kColorTextSelectionBackground, SkColorSetRGB(0xD3, 0xE3, 0xFD)},
          {kColorWindowBackground, SK_ColorWHITE},
      }) {}

ColorProvider::~ColorProvider() = default;

// static
const ColorProvider& ColorProvider::GetDefault() {
  // NoDestructor keeps the provider alive through process exit, so references to it stay valid
  // during shutdown. It is const, so the shared palette cannot be altered through it.
  static const base::NoDestructor<ColorProvider> provider;
  return *provider;
}

SkColor ColorProvider::GetColor(ColorId id) const {
  // find() leaves the map untouched on a miss, where operator[] would insert an entry and could
  // not be used in a const method. The marker kUiColorsEnd, for instance, has no entry.
  const auto it = colors_.find(id);
  return it == colors_.end() ? gfx::kPlaceholderColor : it->second;
}

}  // namespace ui
