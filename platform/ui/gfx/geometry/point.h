// Stand-in for the platform's gfx::Point: an integer position.
#ifndef UI_GFX_GEOMETRY_POINT_H_
#define UI_GFX_GEOMETRY_POINT_H_

#include <algorithm>
#include <ostream>
#include <string>

#include "ui/gfx/geometry/vector2d.h"

namespace gfx {

// Holds an x and a y that callers read or change in place. The arithmetic is plain int arithmetic
// with no range check, so callers must keep sums within the int range. Adding or subtracting a
// Vector2d goes through Offset, while subtracting one point from another gives the Vector2d
// between them.
class Point {
 public:
  constexpr Point() = default;
  constexpr Point(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  void SetPoint(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void Offset(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }
  constexpr Vector2d OffsetFromOrigin() const { return Vector2d(x_, y_); }
  // Each axis is taken on its own, so the result can equal neither point: (1, 8) with (4, 2) gives
  // (1, 2).
  void SetToMin(const Point& p) {
    x_ = std::min(x_, p.x_);
    y_ = std::min(y_, p.y_);
  }
  void SetToMax(const Point& p) {
    x_ = std::max(x_, p.x_);
    y_ = std::max(y_, p.y_);
  }
  Point& operator+=(const Vector2d& v) {
    Offset(v.x(), v.y());
    return *this;
  }
  Point& operator-=(const Vector2d& v) {
    // Both components are negated first, so neither may be the smallest int, which has no int
    // negation.
    Offset(-v.x(), -v.y());
    return *this;
  }
  std::string ToString() const {
    return std::to_string(x_) + "," + std::to_string(y_);
  }

  friend constexpr bool operator==(const Point&, const Point&) = default;

 private:
  int x_ = 0;
  int y_ = 0;
};

inline Point operator+(Point p, const Vector2d& v) {
  p += v;
  return p;
}
inline Point operator-(Point p, const Vector2d& v) {
  p -= v;
  return p;
}
inline Vector2d operator-(const Point& a, const Point& b) {
  return Vector2d(a.x() - b.x(), a.y() - b.y());
}
inline Point PointAtOffsetFromOrigin(const Vector2d& v) {
  return Point(v.x(), v.y());
}

inline std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << p.x() << "," << p.y();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT_H_
