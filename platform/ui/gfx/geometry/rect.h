// Stand-in for the platform's gfx::Rect: an integer rectangle whose size never
// makes its right or bottom edge overflow.
#ifndef UI_GFX_GEOMETRY_RECT_H_
#define UI_GFX_GEOMETRY_RECT_H_

#include <cstdint>
#include <limits>
#include <ostream>

namespace gfx {

class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : Rect(0, 0, width, height) {}
  // Negative sizes become 0; a size that would carry the right or bottom edge
  // past the largest int is clamped so that the edge is exactly the largest
  // int.
  constexpr Rect(int x, int y, int width, int height)
      : x_(x), y_(y), width_(Clamp(x, width)), height_(Clamp(y, height)) {}

  constexpr int x() const { return x_; }
  constexpr int y() const { return y_; }
  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  constexpr int right() const { return x_ + width_; }
  constexpr int bottom() const { return y_ + height_; }
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  static constexpr int Clamp(int origin, int size) {
    if (size < 0) {
      return 0;
    }
    const int64_t limit =
        static_cast<int64_t>(std::numeric_limits<int>::max()) - origin;
    return static_cast<int64_t>(size) > limit ? static_cast<int>(limit) : size;
  }

  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_H_
