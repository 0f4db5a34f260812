// Stand-in for the platform's gfx::Rect: an integer rectangle whose size never
// makes its right or bottom edge overflow.
#ifndef UI_GFX_GEOMETRY_RECT_H_
#define UI_GFX_GEOMETRY_RECT_H_

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/geometry/vector2d.h"

namespace gfx {

// Stores an origin and a size, and derives the right and bottom edges from them. Every change of
// position or size ends in the four-int constructor or copies a Rect that came from it, so the
// size limits set by Clamp hold throughout and the edge getters can add without overflow.
// Intersect, Union and SetByBounds work on edges and turn them back into a size, while AdjustToFit
// works on each axis separately.
class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : Rect(0, 0, width, height) {}
  // Negative sizes become 0; a size that would carry the right or bottom edge
  // past the largest int is clamped so that the edge is exactly the largest
  // int.
  constexpr Rect(int x, int y, int width, int height)
      : x_(x), y_(y), width_(Clamp(x, width)), height_(Clamp(y, height)) {}
  constexpr explicit Rect(const Size& size)
      : Rect(0, 0, size.width(), size.height()) {}
  constexpr Rect(const Point& origin, const Size& size)
      : Rect(origin.x(), origin.y(), size.width(), size.height()) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  // The right and bottom edges are exclusive: x 2 with width 3 covers 2 to 4, and right() is 5.
  constexpr int right() const { return x_ + width_; }
  constexpr int bottom() const { return y_ + height_; }
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  constexpr Point origin() const { return Point(x_, y_); }
  constexpr Size size() const { return Size(width_, height_); }
  constexpr Point top_right() const { return Point(right(), y_); }
  constexpr Point bottom_left() const { return Point(x_, bottom()); }
  constexpr Point bottom_right() const { return Point(right(), bottom()); }
  constexpr Point CenterPoint() const {
    // Halving drops the remainder, so a width of 5 at x 0 has its centre at 2.
    return Point(x_ + width_ / 2, y_ + height_ / 2);
  }

  // The setters rebuild the whole rectangle because moving the origin can change how much size
  // fits. Size clamped away by a move towards the largest int does not return when the origin
  // moves back.
  void set_x(int x) { SetRect(x, y_, width_, height_); }
  void set_y(int y) { SetRect(x_, y, width_, height_); }
  void set_width(int width) { SetRect(x_, y_, width, height_); }
  void set_height(int height) { SetRect(x_, y_, width_, height); }
  void set_origin(const Point& origin) {
    SetRect(origin.x(), origin.y(), width_, height_);
  }
  void set_size(const Size& size) {
    SetRect(x_, y_, size.width(), size.height());
  }
  void SetRect(int x, int y, int width, int height) {
    *this = Rect(x, y, width, height);
  }
  void SetByBounds(int left, int top, int right, int bottom) {
    // Bounds in the wrong order give a size of 0 with left and top kept: left 8 and right 3 give x
    // 8, width 0. The differences are taken as ints before clamping, so they must fit.
    SetRect(left, top, right - left, bottom - top);
  }

  // Only the size is clamped, so the moved origin itself must stay within the int range.
  void Offset(int dx, int dy) { SetRect(x_ + dx, y_ + dy, width_, height_); }
  void Offset(const Vector2d& d) { Offset(d.x(), d.y()); }
  Rect& operator+=(const Vector2d& d) {
    Offset(d);
    return *this;
  }
  Rect& operator-=(const Vector2d& d) {
    Offset(-d.x(), -d.y());
    return *this;
  }

  // Shrinks by `insets` (grows for negative ones); never below an empty size.
  void Inset(const Insets& insets) {
    // The origin moves by the full left and top insets even when the size collapses: at x 0 and
    // width 10, a left inset of 8 and a total inset width of 16 give x 8, width 0.
    SetRect(x_ + insets.left(), y_ + insets.top(), width_ - insets.width(),
            height_ - insets.height());
  }
  void Inset(int all) { Inset(Insets(all)); }
  void Outset(const Insets& insets) { Inset(-insets); }

  bool Contains(int x, int y) const {
    // Half-open on both axes, so width 10 at x 0 holds 0 and 9 but not 10, and an empty rectangle
    // holds no point.
    return x >= x_ && x < right() && y >= y_ && y < bottom();
  }
  bool Contains(const Point& p) const { return Contains(p.x(), p.y()); }
  bool Contains(const Rect& r) const {
    // Only edges are compared, so an empty rectangle counts as contained when it lies within or on
    // the edges.
    return r.x_ >= x_ && r.right() <= right() && r.y_ >= y_ &&
           r.bottom() <= bottom();
  }
  bool Intersects(const Rect& r) const {
    // The comparisons are strict, so rectangles that merely share an edge do not intersect.
    return !IsEmpty() && !r.IsEmpty() && r.x_ < right() && r.right() > x_ &&
           r.y_ < bottom() && r.bottom() > y_;
  }
  // Becomes the overlap of both, or empty at the origin when they do not
  // overlap.
  void Intersect(const Rect& r) {
    if (!Intersects(r)) {
      *this = Rect();
      return;
    }
    // Past the check above, both differences are positive: spans 0 to 10 and 5 to 15 give x 5,
    // width 5.
    SetByBounds(std::max(x_, r.x_), std::max(y_, r.y_),
                std::min(right(), r.right()), std::min(bottom(), r.bottom()));
  }
  // Becomes the smallest rectangle holding both; empty rectangles count for
  // nothing.
  void Union(const Rect& r) {
    // Tested before this rectangle's own emptiness, so when both are empty this one keeps its
    // position.
    if (r.IsEmpty()) {
      return;
    }
    if (IsEmpty()) {
      *this = r;
      return;
    }
    // The distance between the outermost edges must fit in an int, since SetByBounds subtracts
    // them.
    SetByBounds(std::min(x_, r.x_), std::min(y_, r.y_),
                std::max(right(), r.right()), std::max(bottom(), r.bottom()));
  }
  // Moves, then shrinks if needed, so that this rectangle lies inside `rect`.
  void AdjustToFit(const Rect& rect) {
    int new_x = x_;
    int new_y = y_;
    int new_width = width_;
    int new_height = height_;
    // Works on local copies so that SetRect applies both axes together.
    AdjustAlongAxis(rect.x_, rect.width_, &new_x, &new_width);
    AdjustAlongAxis(rect.y_, rect.height_, &new_y, &new_height);
    SetRect(new_x, new_y, new_width, new_height);
  }

  std::string ToString() const {
    return std::to_string(x_) + "," + std::to_string(y_) + " " +
           std::to_string(width_) + "x" + std::to_string(height_);
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  static constexpr int Clamp(int origin, int size) {
    if (size < 0) {
      return 0;
    }
    // Computed in 64 bits because subtracting a negative origin from the largest int would
    // overflow an int.
    const int64_t limit =
        static_cast<int64_t>(std::numeric_limits<int>::max()) - origin;
    // The limit is cast only when it is below size, so it fits in an int. An origin 5 below the
    // largest int cuts a size of 10 to 5.
    return static_cast<int64_t>(size) > limit ? static_cast<int>(limit) : size;
  }
  // Caps the size first, because the new origin depends on it. With a target of 0 to 100, origin
  // 90 and size 30 move to origin 70, while size 200 becomes 100 and the origin 0.
  static void AdjustAlongAxis(int dst_origin,
                              int dst_size,
                              int* origin,
                              int* size) {
    *size = std::min(dst_size, *size);
    if (*origin < dst_origin) {
      *origin = dst_origin;
    } else {
      *origin = std::min(dst_origin + dst_size, *origin + *size) - *size;
    }
  }

  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};

inline Rect operator+(Rect r, const Vector2d& d) {
  r.Offset(d);
  return r;
}
inline Rect operator-(Rect r, const Vector2d& d) {
  r.Offset(-d.x(), -d.y());
  return r;
}
inline Rect IntersectRects(Rect a, const Rect& b) {
  a.Intersect(b);
  return a;
}
inline Rect UnionRects(Rect a, const Rect& b) {
  a.Union(b);
  return a;
}

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_H_
