// Stand-in for the platform's gfx::Range: a half-open span [start, end) of
// text positions; start may exceed end for a reversed selection.
#ifndef UI_GFX_RANGE_RANGE_H_
#define UI_GFX_RANGE_RANGE_H_

#include <algorithm>
#include <cstddef>
#include <limits>
#include <ostream>

namespace gfx {

// Stores two positions in the order given, so the direction of a selection survives. Length,
// containment and intersection work on the smaller and larger end and ignore direction. One
// reserved value, with both ends at the largest size_t, marks an invalid range.
class Range {
 public:
  constexpr Range() = default;
  constexpr explicit Range(size_t position) : Range(position, position) {}
  constexpr Range(size_t start, size_t end) : start_(start), end_(end) {}

  // This value is also empty and has length 0, so callers must use IsValid to tell it from a caret
  // position.
  static constexpr Range InvalidRange() {
    return Range(std::numeric_limits<size_t>::max());
  }

  constexpr size_t start() const { return start_; }
  constexpr size_t end() const { return end_; }
  void set_start(size_t start) { start_ = start; }
  void set_end(size_t end) { end_ = end; }
  constexpr size_t length() const {
    // Subtracts the smaller from the larger because size_t would wrap below zero: (7, 3) has
    // length 4.
    return start_ > end_ ? start_ - end_ : end_ - start_;
  }
  constexpr size_t GetMin() const { return std::min(start_, end_); }
  constexpr size_t GetMax() const { return std::max(start_, end_); }
  constexpr bool is_empty() const { return start_ == end_; }
  constexpr bool is_reversed() const { return start_ > end_; }
  constexpr bool IsValid() const { return *this != InvalidRange(); }
  constexpr bool Contains(const Range& r) const {
    return r.GetMin() >= GetMin() && r.GetMax() <= GetMax();
  }
  constexpr bool Intersects(const Range& r) const {
    // Touching ranges do not intersect, yet an empty range strictly inside another does: (3, 3)
    // intersects (1, 5).
    return r.GetMin() < GetMax() && GetMin() < r.GetMax();
  }

  // Direction counts, so (3, 7) and (7, 3) differ.
  friend constexpr bool operator==(const Range&, const Range&) = default;

 private:
  size_t start_ = 0;
  size_t end_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Range& r) {
  return os << "{" << r.start() << "," << r.end() << "}";
}

}  // namespace gfx

#endif  // UI_GFX_RANGE_RANGE_H_
