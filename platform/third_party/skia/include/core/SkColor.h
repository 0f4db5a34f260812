// Stand-in for Skia's SkColor: a 32-bit unpremultiplied ARGB colour.
#ifndef THIRD_PARTY_SKIA_INCLUDE_CORE_SKCOLOR_H_
#define THIRD_PARTY_SKIA_INCLUDE_CORE_SKCOLOR_H_

#include <cstdint>

using SkColor = uint32_t;
using SkAlpha = uint8_t;

// Packs four 8-bit channels into one integer, alpha in the top byte and then red, green and blue,
// and reads them back with the matching shifts. Each channel is masked to its low byte, not
// clamped, so 256 becomes 0; callers must bring values into 0 to 255 first.
constexpr SkColor SkColorSetARGB(unsigned a,
                                 unsigned r,
                                 unsigned g,
                                 unsigned b) {
  return static_cast<SkColor>(((a & 0xFF) << 24) | ((r & 0xFF) << 16) |
                              ((g & 0xFF) << 8) | (b & 0xFF));
}
constexpr SkColor SkColorSetRGB(unsigned r, unsigned g, unsigned b) {
  return SkColorSetARGB(0xFF, r, g, b);
}
constexpr unsigned SkColorGetA(SkColor color) {
  return (color >> 24) & 0xFF;
}
constexpr unsigned SkColorGetR(SkColor color) {
  return (color >> 16) & 0xFF;
}
constexpr unsigned SkColorGetG(SkColor color) {
  return (color >> 8) & 0xFF;
}
constexpr unsigned SkColorGetB(SkColor color) {
  return color & 0xFF;
}
// Swaps the alpha and leaves the colour bytes unscaled, as fits unpremultiplied colour: 0xFF336699
// with alpha 0x80 becomes 0x80336699.
constexpr SkColor SkColorSetA(SkColor color, unsigned a) {
  return (color & 0x00FFFFFF) | ((a & 0xFF) << 24);
}

// Equals 0, so a zero-initialised SkColor is this colour.
constexpr SkColor SK_ColorTRANSPARENT = SkColorSetARGB(0, 0, 0, 0);
constexpr SkColor SK_ColorBLACK = SkColorSetRGB(0, 0, 0);
constexpr SkColor SK_ColorWHITE = SkColorSetRGB(0xFF, 0xFF, 0xFF);
constexpr SkColor SK_ColorRED = SkColorSetRGB(0xFF, 0, 0);
constexpr SkColor SK_ColorGREEN = SkColorSetRGB(0, 0xFF, 0);
constexpr SkColor SK_ColorBLUE = SkColorSetRGB(0, 0, 0xFF);
constexpr SkColor SK_ColorGRAY = SkColorSetRGB(0x88, 0x88, 0x88);
constexpr SkColor SK_ColorMAGENTA = SkColorSetRGB(0xFF, 0, 0xFF);

#endif  // THIRD_PARTY_SKIA_INCLUDE_CORE_SKCOLOR_H_
