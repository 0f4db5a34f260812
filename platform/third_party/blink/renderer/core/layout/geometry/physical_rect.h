// Stand-in for blink's physical layout geometry: PhysicalOffset, PhysicalSize,
// PhysicalBoxStrut and PhysicalRect, in LayoutUnits with the y axis pointing
// down.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_GEOMETRY_PHYSICAL_RECT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_GEOMETRY_PHYSICAL_RECT_H_

#include <algorithm>
#include <ostream>

#include "third_party/blink/renderer/platform/geometry/layout_unit.h"
#include "ui/gfx/geometry/rect.h"

namespace blink {

// Value types for rectangle arithmetic in layout: an offset and a size make up a rectangle, which
// works out its right and bottom edges on demand instead of storing them. Coordinates are
// LayoutUnits, so sums and differences clamp at the range's ends rather than wrap. A caller shifts
// a rectangle with Move, cuts it down with Intersect and turns it into whole pixels last, since
// ToEnclosingRect gives up the fractions. Equality compares the fields, so two empty rectangles at
// different places are not equal.
struct PhysicalOffset {
  constexpr PhysicalOffset() = default;
  constexpr PhysicalOffset(LayoutUnit left, LayoutUnit top)
      : left(left), top(top) {}
  constexpr PhysicalOffset(int left, int top)
      : left(LayoutUnit(left)), top(LayoutUnit(top)) {}

  friend constexpr PhysicalOffset operator+(const PhysicalOffset& a,
                                            const PhysicalOffset& b) {
    return {a.left + b.left, a.top + b.top};
  }
  friend constexpr PhysicalOffset operator-(const PhysicalOffset& a,
                                            const PhysicalOffset& b) {
    return {a.left - b.left, a.top - b.top};
  }
  PhysicalOffset& operator+=(const PhysicalOffset& other) {
    return *this = *this + other;
  }
  PhysicalOffset& operator-=(const PhysicalOffset& other) {
    return *this = *this - other;
  }
  friend constexpr bool operator==(const PhysicalOffset&,
                                   const PhysicalOffset&) = default;

  LayoutUnit left;
  LayoutUnit top;
};

struct PhysicalSize {
  constexpr PhysicalSize() = default;
  constexpr PhysicalSize(LayoutUnit width, LayoutUnit height)
      : width(width), height(height) {}
  constexpr PhysicalSize(int width, int height)
      : width(LayoutUnit(width)), height(LayoutUnit(height)) {}

  // A negative dimension counts as empty just like zero, so 10x0 and -1x5 both are. Sizes found by
  // subtracting borders can come out negative.
  constexpr bool IsEmpty() const {
    return width <= LayoutUnit() || height <= LayoutUnit();
  }
  friend constexpr bool operator==(const PhysicalSize&,
                                   const PhysicalSize&) = default;

  LayoutUnit width;
  LayoutUnit height;
};

// Widths of the four sides of a box's border or padding.
struct PhysicalBoxStrut {
  constexpr PhysicalBoxStrut() = default;
  // The sides run clockwise from the top, unlike PhysicalOffset, which takes left first. All four
  // are ints, so a mixed-up order still compiles.
  constexpr PhysicalBoxStrut(int top, int right, int bottom, int left)
      : top(LayoutUnit(top)),
        right(LayoutUnit(right)),
        bottom(LayoutUnit(bottom)),
        left(LayoutUnit(left)) {}

  LayoutUnit top;
  LayoutUnit right;
  LayoutUnit bottom;
  LayoutUnit left;
};

struct PhysicalRect {
  constexpr PhysicalRect() = default;
  constexpr PhysicalRect(const PhysicalOffset& offset, const PhysicalSize& size)
      : offset(offset), size(size) {}
  constexpr PhysicalRect(int x, int y, int width, int height)
      : offset(x, y), size(width, height) {}

  constexpr LayoutUnit X() const { return offset.left; }
  constexpr LayoutUnit Y() const { return offset.top; }
  constexpr LayoutUnit Width() const { return size.width; }
  constexpr LayoutUnit Height() const { return size.height; }
  // The edge is exclusive: X 10 with width 5 gives 15, the first coordinate past the rectangle.
  constexpr LayoutUnit Right() const { return offset.left + size.width; }
  constexpr LayoutUnit Bottom() const { return offset.top + size.height; }
  constexpr bool IsEmpty() const { return size.IsEmpty(); }

  void Move(const PhysicalOffset& delta) { offset += delta; }

  // Becomes the overlap of both rectangles; an empty rectangle when they do
  // not overlap.
  void Intersect(const PhysicalRect& other) {
    // All four edges are read before offset or size is written, because Right() and Bottom() are
    // computed from those fields.
    const LayoutUnit left = std::max(X(), other.X());
    const LayoutUnit top = std::max(Y(), other.Y());
    const LayoutUnit right = std::min(Right(), other.Right());
    const LayoutUnit bottom = std::min(Bottom(), other.Bottom());
    // Rectangles that only touch do not overlap: spans 0 to 10 and 10 to 20 give left 10 and right
    // 10. The position is dropped too, so the result sits at 0,0.
    if (left >= right || top >= bottom) {
      *this = PhysicalRect();
      return;
    }
    offset = {left, top};
    size = {right - left, bottom - top};
  }

  // Rounds the edges outwards; values stay within the layout range.
  gfx::Rect ToEnclosingRect() const {
    const int left = X().Floor();
    const int top = Y().Floor();
    // The size comes from the rounded edges, not from the rounded width. X 0.5 with width 1 ends
    // at 1.5, so the result spans 0 to 2 and is 2 wide; rounding the width alone would give 1 and
    // miss a pixel.
    return gfx::Rect(left, top, Right().Ceil() - left, Bottom().Ceil() - top);
  }

  friend constexpr bool operator==(const PhysicalRect&,
                                   const PhysicalRect&) = default;

  PhysicalOffset offset;
  PhysicalSize size;
};

inline gfx::Rect ToEnclosingRect(const PhysicalRect& rect) {
  return rect.ToEnclosingRect();
}

inline std::ostream& operator<<(std::ostream& os, const PhysicalRect& r) {
  return os << r.X() << "," << r.Y() << " " << r.Width() << "x" << r.Height();
}

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_LAYOUT_GEOMETRY_PHYSICAL_RECT_H_
