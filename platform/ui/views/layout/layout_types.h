// Stand-in for the platform's views layout types: SizeBound (a bounded or
// unbounded length) and SizeBounds (the space a layout offers a view).
#ifndef UI_VIEWS_LAYOUT_LAYOUT_TYPES_H_
#define UI_VIEWS_LAYOUT_LAYOUT_TYPES_H_

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>

#include "ui/gfx/geometry/size.h"

namespace views {

// An empty optional means no limit, so no number has to stand for that. A bounded value is never
// negative, because the constructor and operator+= both clamp it to 0.
class SizeBound {
 public:
  constexpr SizeBound() = default;
  // NOLINTNEXTLINE(google-explicit-constructor)
  constexpr SizeBound(int bound) : bound_(std::max(bound, 0)) {}

  constexpr bool is_bounded() const { return bound_.has_value(); }
  // Only for a bounded value.
  constexpr int value() const { return *bound_; }
  // A bound of 50 cuts 80 down to 50; with no bound the 80 comes back unchanged.
  constexpr int min_of(int value) const {
    return is_bounded() ? std::min(*bound_, value) : value;
  }
  constexpr int value_or(int fallback) const {
    return bound_.value_or(fallback);
  }
  // Clamping at each step means a subtraction can't always be undone: 10 - 24 gives 0, and adding
  // 24 again gives 24. An unbounded length stays unbounded.
  void operator+=(int amount) {
    if (bound_) {
      bound_ = std::max(*bound_ + amount, 0);
    }
  }
  void operator-=(int amount) { *this += -amount; }

  friend constexpr bool operator==(const SizeBound&,
                                   const SizeBound&) = default;

 private:
  std::optional<int> bound_;
};

inline SizeBound operator-(SizeBound bound, int amount) {
  bound -= amount;
  return bound;
}
inline SizeBound operator+(SizeBound bound, int amount) {
  bound += amount;
  return bound;
}

// The two sides are independent, so a caller can fix one and leave the other open, as in
// SizeBounds(width, {}).
class SizeBounds {
 public:
  constexpr SizeBounds() = default;
  constexpr SizeBounds(SizeBound width, SizeBound height)
      : width_(width), height_(height) {}
  // Both sides become bounded, even at 0: an empty size means no room, whereas a default
  // SizeBounds means no limit.
  constexpr explicit SizeBounds(const gfx::Size& size)
      : width_(size.width()), height_(size.height()) {}

  constexpr const SizeBound& width() const { return width_; }
  constexpr const SizeBound& height() const { return height_; }
  void set_width(SizeBound width) { width_ = width; }
  void set_height(SizeBound height) { height_ = height; }
  constexpr bool is_fully_bounded() const {
    return width_.is_bounded() && height_.is_bounded();
  }
  // Negative amounts shrink the space: 100 by unbounded, enlarged by -24 and -10, is 76 by
  // unbounded.
  void Enlarge(int width, int height) {
    width_ += width;
    height_ += height;
  }

  friend constexpr bool operator==(const SizeBounds&,
                                   const SizeBounds&) = default;

 private:
  SizeBound width_;
  SizeBound height_;
};

inline std::ostream& operator<<(std::ostream& os, const SizeBound& b) {
  return b.is_bounded() ? os << b.value() : os << "unbounded";
}

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_LAYOUT_TYPES_H_
