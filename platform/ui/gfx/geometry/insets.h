// Stand-in for the platform's gfx::Insets: integer distances from the four
// edges of a rectangle.
#ifndef UI_GFX_GEOMETRY_INSETS_H_
#define UI_GFX_GEOMETRY_INSETS_H_

#include <ostream>

#include "ui/gfx/geometry/size.h"

namespace gfx {

// Holds four signed edge distances as a plain value and does arithmetic on them edge by edge.
// Nothing is clamped, so negative distances are kept, and subtraction or negation can produce
// them. The width and height are sums of opposite edges, not the size of any rectangle.
class Insets {
 public:
  constexpr Insets() = default;
  constexpr explicit Insets(int all)
      : top_(all), left_(all), bottom_(all), right_(all) {}

  // Arguments run top, left, bottom, right, the order the stream output uses too. It writes the
  // fields directly because the setters are not constexpr.
  static constexpr Insets TLBR(int top, int left, int bottom, int right) {
    Insets insets;
    insets.top_ = top;
    insets.left_ = left;
    insets.bottom_ = bottom;
    insets.right_ = right;
    return insets;
  }
  // The vertical value goes to both top and bottom, so VH(2, 5) has height 4 and width 10.
  static constexpr Insets VH(int vertical, int horizontal) {
    return TLBR(vertical, horizontal, vertical, horizontal);
  }

  constexpr int top() const { return top_; }
  constexpr int left() const { return left_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int right() const { return right_; }
  constexpr int width() const { return left_ + right_; }
  constexpr int height() const { return top_ + bottom_; }
  constexpr Size size() const { return Size(width(), height()); }
  // Tests the sums, not the edges: left 5 with right -5 and zero top and bottom counts as empty,
  // though it is not equal to Insets().
  constexpr bool IsEmpty() const { return width() == 0 && height() == 0; }

  // Like the other setters, returns the object itself so that calls can be chained.
  Insets& set_top(int top) {
    top_ = top;
    return *this;
  }
  Insets& set_left(int left) {
    left_ = left;
    return *this;
  }
  Insets& set_bottom(int bottom) {
    bottom_ = bottom;
    return *this;
  }
  Insets& set_right(int right) {
    right_ = right;
    return *this;
  }

  Insets& operator+=(const Insets& o) {
    top_ += o.top_;
    left_ += o.left_;
    bottom_ += o.bottom_;
    right_ += o.right_;
    return *this;
  }
  Insets& operator-=(const Insets& o) {
    top_ -= o.top_;
    left_ -= o.left_;
    bottom_ -= o.bottom_;
    right_ -= o.right_;
    return *this;
  }
  // Flips the sign of each edge, so adding the result undoes an earlier addition of the same
  // insets.
  constexpr Insets operator-() const {
    return TLBR(-top_, -left_, -bottom_, -right_);
  }

  friend constexpr bool operator==(const Insets&, const Insets&) = default;

 private:
  int top_ = 0;
  int left_ = 0;
  int bottom_ = 0;
  int right_ = 0;
};

// The left operand is taken by value, so the compound operator changes a copy and the caller's
// insets stay as they are.
inline Insets operator+(Insets a, const Insets& b) {
  a += b;
  return a;
}
inline Insets operator-(Insets a, const Insets& b) {
  a -= b;
  return a;
}

inline std::ostream& operator<<(std::ostream& os, const Insets& i) {
  return os << i.top() << "," << i.left() << "," << i.bottom() << ","
            << i.right();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_INSETS_H_
