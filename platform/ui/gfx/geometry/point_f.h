// Stand-in for the platform's gfx::PointF: a floating-point position.
#ifndef UI_GFX_GEOMETRY_POINT_F_H_
#define UI_GFX_GEOMETRY_POINT_F_H_

#include <ostream>

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/vector2d.h"

namespace gfx {

// Holds a float x and y and moves them by Vector2dF, with both compound operators going through
// Offset. Integer points come in through an explicit constructor, and subtracting two positions
// gives the Vector2dF between them.
class PointF {
 public:
  constexpr PointF() = default;
  constexpr PointF(float x, float y) : x_(x), y_(y) {}
  // Explicit because the conversion can lose precision: a float holds whole numbers exactly up to
  // 16777216, so 16777217 becomes 16777216.
  constexpr explicit PointF(const Point& p)
      : x_(static_cast<float>(p.x())), y_(static_cast<float>(p.y())) {}

  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  void set_x(float x) { x_ = x; }
  void set_y(float y) { y_ = y; }
  void SetPoint(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void Offset(float dx, float dy) {
    x_ += dx;
    y_ += dy;
  }
  PointF& operator+=(const Vector2dF& v) {
    Offset(v.x(), v.y());
    return *this;
  }
  PointF& operator-=(const Vector2dF& v) {
    Offset(-v.x(), -v.y());
    return *this;
  }

  // Compares exactly, with no tolerance, so results of different float calculations may differ
  // slightly and compare unequal.
  friend constexpr bool operator==(const PointF&, const PointF&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
};

inline Vector2dF operator-(const PointF& a, const PointF& b) {
  return Vector2dF(a.x() - b.x(), a.y() - b.y());
}
inline PointF operator+(PointF p, const Vector2dF& v) {
  p += v;
  return p;
}

inline std::ostream& operator<<(std::ostream& os, const PointF& p) {
  return os << p.x() << "," << p.y();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT_F_H_
