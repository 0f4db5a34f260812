// Stand-in for Swift's `ContinuousClock`, with a time source tests can swap.
#ifndef MACOS_SWIFT_CONTINUOUS_CLOCK_H_
#define MACOS_SWIFT_CONTINUOUS_CLOCK_H_

#include <chrono>
#include <compare>

namespace swift {

class ContinuousClock {
 public:
  using Duration = std::chrono::nanoseconds;

  struct Instant {
    Duration since_origin{0};
    auto operator<=>(const Instant&) const = default;
    Instant operator+(Duration duration) const {
      return {since_origin + duration};
    }
    Duration operator-(Instant other) const {
      return since_origin - other.since_origin;
    }
  };

  ContinuousClock() = default;

  Instant now() const;
};

// Swift's `.seconds(x)` for clock durations.
inline ContinuousClock::Duration Seconds(double seconds) {
  return std::chrono::duration_cast<ContinuousClock::Duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace swift

#endif  // MACOS_SWIFT_CONTINUOUS_CLOCK_H_
