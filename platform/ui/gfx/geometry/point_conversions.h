// Stand-in for the platform's gfx point conversions (floor, round, ceil).
#ifndef UI_GFX_GEOMETRY_POINT_CONVERSIONS_H_
#define UI_GFX_GEOMETRY_POINT_CONVERSIONS_H_

#include <cmath>

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/point_f.h"

namespace gfx {

// Turns a float position into an int one, each axis on its own, by rounding down, up or to the
// nearest. Flooring takes -1.5 to -2, where a bare cast would give -1.
inline Point ToFlooredPoint(const PointF& p) {
  return Point(static_cast<int>(std::floor(p.x())),
               static_cast<int>(std::floor(p.y())));
}
inline Point ToCeiledPoint(const PointF& p) {
  return Point(static_cast<int>(std::ceil(p.x())),
               static_cast<int>(std::ceil(p.y())));
}
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
inline Point ToRoundedPoint(const PointF& p) {
  return Point(static_cast<int>(std::lround(p.x())),
               static_cast<int>(std::lround(p.y())));
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT_CONVERSIONS_H_
