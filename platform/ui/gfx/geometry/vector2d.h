// Stand-in for the platform's gfx::Vector2d: an integer displacement.
#ifndef UI_GFX_GEOMETRY_VECTOR2D_H_
#define UI_GFX_GEOMETRY_VECTOR2D_H_

#include <ostream>

namespace gfx {

// Provides two displacement types, one with int and one with float components. The int one can be
// changed in place, and its operators go through Add and Subtract with no range check, so results
// must fit in an int. The float one has no member that changes a single component, so a new value
// is assigned whole.
class Vector2d {
 public:
  constexpr Vector2d() = default;
  constexpr Vector2d(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  constexpr bool IsZero() const { return x_ == 0 && y_ == 0; }
  void Add(const Vector2d& other) {
    x_ += other.x_;
    y_ += other.y_;
  }
  void Subtract(const Vector2d& other) {
    x_ -= other.x_;
    y_ -= other.y_;
  }
  Vector2d& operator+=(const Vector2d& other) {
    Add(other);
    return *this;
  }
  Vector2d& operator-=(const Vector2d& other) {
    Subtract(other);
    return *this;
  }
  // Neither component may be the smallest int, whose negation does not fit in an int.
  constexpr Vector2d operator-() const { return Vector2d(-x_, -y_); }

  friend constexpr bool operator==(const Vector2d&, const Vector2d&) = default;

 private:
  int x_ = 0;
  int y_ = 0;
};

// The left operand is taken by value, so the sum is built in a copy and the caller's vector stays
// unchanged.
inline Vector2d operator+(Vector2d a, const Vector2d& b) {
  a.Add(b);
  return a;
}
inline Vector2d operator-(Vector2d a, const Vector2d& b) {
  a.Subtract(b);
  return a;
}

inline std::ostream& operator<<(std::ostream& os, const Vector2d& v) {
  return os << "[" << v.x() << " " << v.y() << "]";
}

// A displacement in floating-point DIP.
class Vector2dF {
 public:
  constexpr Vector2dF() = default;
  constexpr Vector2dF(float x, float y) : x_(x), y_(y) {}
  constexpr float x() const { return x_; }
  constexpr float y() const { return y_; }
  // Negative zero also counts as zero here, but a tiny non-zero rounding remainder does not.
  constexpr bool IsZero() const { return x_ == 0 && y_ == 0; }
  friend constexpr bool operator==(const Vector2dF&,
                                   const Vector2dF&) = default;

 private:
  float x_ = 0;
  float y_ = 0;
};

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_VECTOR2D_H_
