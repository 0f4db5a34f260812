// Stand-in for the platform's gfx::Size: an integer width and height, never
// negative.
#ifndef UI_GFX_GEOMETRY_SIZE_H_
#define UI_GFX_GEOMETRY_SIZE_H_

#include <algorithm>
#include <ostream>
#include <string>

namespace gfx {

// Keeps width and height at zero or more by clamping in the constructor and in the two setters,
// which SetSize and Enlarge go through. SetToMin and SetToMax write the fields directly, which
// keeps the rule because both operands already obey it.
class Size {
 public:
  constexpr Size() = default;
  // Negative dimensions become 0.
  constexpr Size(int width, int height)
      : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  // One zero dimension is enough, so 0x5 is empty.
  constexpr bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  void set_width(int width) { width_ = width < 0 ? 0 : width; }
  void set_height(int height) { height_ = height < 0 ? 0 : height; }
  void SetSize(int width, int height) {
    set_width(width);
    set_height(height);
  }
  void Enlarge(int grow_width, int grow_height) {
    // Negative growth shrinks and stops at 0: width 5 enlarged by -8 gives 0. The sums are formed
    // before clamping, so they must fit in an int.
    SetSize(width_ + grow_width, height_ + grow_height);
  }
  void SetToMin(const Size& other) {
    width_ = std::min(width_, other.width_);
    height_ = std::min(height_, other.height_);
  }
  void SetToMax(const Size& other) {
    width_ = std::max(width_, other.width_);
    height_ = std::max(height_, other.height_);
  }
  std::string ToString() const {
    return std::to_string(width_) + "x" + std::to_string(height_);
  }

  friend constexpr bool operator==(const Size&, const Size&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << s.width() << "x" << s.height();
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_SIZE_H_
