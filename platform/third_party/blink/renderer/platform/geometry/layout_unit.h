// Stand-in for blink's LayoutUnit: a layout length in fixed point with 1/64 px
// resolution whose arithmetic saturates at the ends of its range.
#ifndef THIRD_PARTY_BLINK_RENDERER_PLATFORM_GEOMETRY_LAYOUT_UNIT_H_
#define THIRD_PARTY_BLINK_RENDERER_PLATFORM_GEOMETRY_LAYOUT_UNIT_H_

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <ostream>

namespace blink {

// Holds a length as a 32-bit count of 64ths, so comparison is exact and works on the raw number.
// Construction from int or double and the arithmetic operators go through a clamping helper, while
// FromRawValue stores its argument as given. Integer sums are widened to 64 bits first, so they
// cannot overflow before the clamp sees them. Floor, Ceil and Round lead back to whole pixels.
class LayoutUnit {
 public:
  static constexpr int kFractionalBits = 6;
  static constexpr int kFixedPointDenominator = 1 << kFractionalBits;

  constexpr LayoutUnit() = default;
  // Values from 33554432 upwards exceed the raw range once multiplied by 64 and become Max().
  constexpr explicit LayoutUnit(int value)
      : value_(Saturate(static_cast<int64_t>(value) * kFixedPointDenominator)) {
  }
  // Rounds to the nearest 64th: 0.1 gives 6.4, stored as 6, and reads back as 0.09375.
  explicit LayoutUnit(double value)
      : value_(SaturateDouble(value * kFixedPointDenominator)) {}

  static constexpr LayoutUnit FromRawValue(int32_t raw) {
    LayoutUnit unit;
    unit.value_ = raw;
    return unit;
  }
  static constexpr LayoutUnit Max() {
    return FromRawValue(std::numeric_limits<int32_t>::max());
  }
  static constexpr LayoutUnit Min() {
    return FromRawValue(std::numeric_limits<int32_t>::min());
  }

  constexpr int32_t RawValue() const { return value_; }
  // The shift rounds towards minus infinity, where a division would round towards zero: -1.5 is
  // raw -96 and gives -2, not -1.
  constexpr int Floor() const { return value_ >> kFractionalBits; }
  constexpr int Ceil() const {
    // Adding 63 carries any fraction into the next whole pixel: raw 65 gives 128 >> 6 = 2, raw 64
    // gives 127 >> 6 = 1. The sum is 64-bit because it can pass the 32-bit limit near Max().
    return static_cast<int>(
        (static_cast<int64_t>(value_) + kFixedPointDenominator - 1) >>
        kFractionalBits);
  }
  constexpr int Round() const {
    // Halves go up, also below zero: 1.5 gives 2 and -1.5 gives -1.
    return static_cast<int>(
        (static_cast<int64_t>(value_) + kFixedPointDenominator / 2) >>
        kFractionalBits);
  }
  constexpr double ToDouble() const {
    return static_cast<double>(value_) / kFixedPointDenominator;
  }
  constexpr float ToFloat() const {
    return static_cast<float>(value_) / kFixedPointDenominator;
  }

  friend constexpr LayoutUnit operator+(LayoutUnit a, LayoutUnit b) {
    return FromRawValue(Saturate(static_cast<int64_t>(a.value_) + b.value_));
  }
  friend constexpr LayoutUnit operator-(LayoutUnit a, LayoutUnit b) {
    return FromRawValue(Saturate(static_cast<int64_t>(a.value_) - b.value_));
  }
  friend constexpr LayoutUnit operator-(LayoutUnit a) {
    // Min() has no 32-bit negative, so its negation is clamped to Max().
    return FromRawValue(Saturate(-static_cast<int64_t>(a.value_)));
  }
  LayoutUnit& operator+=(LayoutUnit other) { return *this = *this + other; }
  LayoutUnit& operator-=(LayoutUnit other) { return *this = *this - other; }

  friend constexpr auto operator<=>(LayoutUnit, LayoutUnit) = default;

 private:
  static constexpr int32_t Saturate(int64_t raw) {
    if (raw > std::numeric_limits<int32_t>::max()) {
      return std::numeric_limits<int32_t>::max();
    }
    if (raw < std::numeric_limits<int32_t>::min()) {
      return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(raw);
  }
  static int32_t SaturateDouble(double raw) {
    // NaN fails both range comparisons below and would otherwise reach lround, whose result for it
    // is unspecified.
    if (std::isnan(raw)) {
      return 0;
    }
    if (raw >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
      return std::numeric_limits<int32_t>::max();
    }
    if (raw <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
      return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(std::lround(raw));
  }

  int32_t value_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, LayoutUnit unit) {
  return os << unit.ToDouble();
}

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_PLATFORM_GEOMETRY_LAYOUT_UNIT_H_
