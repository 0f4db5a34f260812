// Stand-in for the platform's base/time: TimeDelta (saturating), TimeTicks and
// Time.
#ifndef BASE_TIME_TIME_H_
#define BASE_TIME_TIME_H_

#include <time.h>

#include <cmath>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>

namespace base {

class TimeDelta;

namespace time_internal {

// The two ends of the range double as plus and minus infinity in TimeDelta, TimeTicks and Time, so
// a sum that saturates becomes infinite.
inline constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Callers calculate in 128 bits and clamp here, since signed 64-bit overflow would be undefined.
constexpr int64_t SaturatedFromWide(__int128 value) {
  if (value > kMax) {
    return kMax;
  }
  if (value < kMin) {
    return kMin;
  }
  return static_cast<int64_t>(value);
}

// NaN becomes 0, as the platform's saturated_cast does.
constexpr int64_t SaturatedFromDouble(double value) {
  // Only NaN differs from itself.
  if (value != value) {
    return 0;
  }
  // As a double this literal rounds up to 2^63, one more than kMax. With >= here and <= below,
  // only values that fit reach the cast, which would be undefined for others.
  if (value >= 9223372036854775807.0) {
    return kMax;
  }
  if (value <= -9223372036854775808.0) {
    return kMin;
  }
  return static_cast<int64_t>(value);
}

template <typename T>
constexpr int64_t ScaledMicroseconds(T n, int64_t micros_per_unit) {
  // Gives a readable error when something other than a number is passed to Seconds() and the like.
  static_assert(std::is_arithmetic_v<T>, "time units take a number");
  if constexpr (std::is_floating_point_v<T>) {
    // The fraction of a microsecond is cut off by the conversion: 1.5 with 1000000 per unit gives
    // 1500000.
    return SaturatedFromDouble(static_cast<double>(n) *
                               static_cast<double>(micros_per_unit));
  } else {
    // A product of two 64-bit values fits in 128 bits, so it is exact before clamping. 200000000
    // days would be about 1.7e19 us, above kMax, and become Max().
    return SaturatedFromWide(static_cast<__int128>(n) * micros_per_unit);
  }
}

}  // namespace time_internal

// A length of time in microseconds. Arithmetic saturates at Max()/Min(), which
// stand for +/- infinity.
class TimeDelta {
 public:
  constexpr TimeDelta() = default;

  static constexpr TimeDelta FromInternalValue(int64_t delta) {
    return TimeDelta(delta);
  }
  static constexpr TimeDelta Max() { return TimeDelta(time_internal::kMax); }
  static constexpr TimeDelta Min() { return TimeDelta(time_internal::kMin); }
  // The largest length that does not count as infinite, one microsecond below Max().
  static constexpr TimeDelta FiniteMax() {
    return TimeDelta(time_internal::kMax - 1);
  }
  static constexpr TimeDelta FiniteMin() {
    return TimeDelta(time_internal::kMin + 1);
  }

  constexpr int64_t ToInternalValue() const { return delta_; }

  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_positive() const { return delta_ > 0; }
  constexpr bool is_negative() const { return delta_ < 0; }
  constexpr bool is_max() const { return delta_ == time_internal::kMax; }
  constexpr bool is_min() const { return delta_ == time_internal::kMin; }
  constexpr bool is_inf() const { return is_max() || is_min(); }

  constexpr TimeDelta magnitude() const {
    // Negating kMin would overflow, so Min() is mapped to Max() first.
    return is_min() ? Max() : TimeDelta(delta_ < 0 ? -delta_ : delta_);
  }

  // Whole units are truncated towards zero; infinities stay infinite (or the
  // extreme integer).
  constexpr int InDays() const { return InUnits<int>(kMicrosecondsPerDay); }
  constexpr int InHours() const { return InUnits<int>(kMicrosecondsPerHour); }
  constexpr int InMinutes() const {
    return InUnits<int>(kMicrosecondsPerMinute);
  }
  constexpr int64_t InSeconds() const {
    return InUnits<int64_t>(kMicrosecondsPerSecond);
  }
  constexpr int64_t InMilliseconds() const {
    return InUnits<int64_t>(kMicrosecondsPerMillisecond);
  }
  constexpr int64_t InMillisecondsRoundedUp() const {
    // Infinite values are returned undivided, so they stay recognisable as the extreme integers.
    if (is_inf()) {
      return delta_;
    }
    int64_t result = delta_ / kMicrosecondsPerMillisecond;
    // Division already rounds negative values up, so only a positive remainder adds one: 1001 us
    // give 2, while -1500 us give -1.
    if (delta_ % kMicrosecondsPerMillisecond > 0) {
      ++result;
    }
    return result;
  }
  constexpr int64_t InMicroseconds() const { return delta_; }
  constexpr int64_t InNanoseconds() const {
    // Saturates for lengths beyond about 292 years, where the count of nanoseconds leaves 64 bits.
    return time_internal::SaturatedFromWide(static_cast<__int128>(delta_) *
                                            1000);
  }
  constexpr double InSecondsF() const {
    return InUnitsF(kMicrosecondsPerSecond);
  }
  constexpr double InMillisecondsF() const {
    return InUnitsF(kMicrosecondsPerMillisecond);
  }
  constexpr double InMicrosecondsF() const { return InUnitsF(1); }
  constexpr double InMinutesF() const {
    return InUnitsF(kMicrosecondsPerMinute);
  }
  constexpr double InHoursF() const { return InUnitsF(kMicrosecondsPerHour); }
  constexpr double InDaysF() const { return InUnitsF(kMicrosecondsPerDay); }

  struct timespec ToTimeSpec() const;

  constexpr TimeDelta operator+(TimeDelta other) const {
    if (other.is_inf()) {
      // Opposite infinities cancel to zero; otherwise an infinite operand decides the result,
      // whatever the finite one is.
      return is_inf() && delta_ != other.delta_ ? TimeDelta() : other;
    }
    if (is_inf()) {
      return *this;
    }
    return TimeDelta(time_internal::SaturatedFromWide(
        static_cast<__int128>(delta_) + other.delta_));
  }
  constexpr TimeDelta operator-(TimeDelta other) const {
    // Max() - Max() turns into Max() + Min() and is therefore zero.
    return *this + (-other);
  }
  // Infinities are swapped by hand: -kMax is only kMin + 1, a finite value, and -kMin does not fit
  // in 64 bits.
  constexpr TimeDelta operator-() const {
    if (is_max()) {
      return Min();
    }
    if (is_min()) {
      return Max();
    }
    return TimeDelta(-delta_);
  }
  constexpr TimeDelta& operator+=(TimeDelta other) {
    return *this = *this + other;
  }
  constexpr TimeDelta& operator-=(TimeDelta other) {
    return *this = *this - other;
  }

  // A negative factor turns an infinity round, and a zero factor gives zero. Finite results
  // saturate.
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta operator*(T a) const {
    if constexpr (std::is_floating_point_v<T>) {
      if (is_inf()) {
        // A NaN factor fails both comparisons and gives zero, the same as NaN does in
        // SaturatedFromDouble().
        return a > 0 ? *this : (a < 0 ? -*this : TimeDelta());
      }
      return TimeDelta(
          time_internal::SaturatedFromDouble(static_cast<double>(delta_) * a));
    } else {
      if (is_inf()) {
        return a > 0 ? *this : (a < 0 ? -*this : TimeDelta());
      }
      // Widening first also keeps the sign right when a is an unsigned 64-bit number, which would
      // otherwise turn a negative delta_ into a huge positive one.
      return TimeDelta(
          time_internal::SaturatedFromWide(static_cast<__int128>(delta_) * a));
    }
  }
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta operator/(T a) const {
    if constexpr (std::is_floating_point_v<T>) {
      if (is_inf()) {
        return a >= 0 ? *this : -*this;
      }
      // Dividing a finite non-zero delta by 0.0 gives a floating-point infinity, which saturates
      // to Max() or Min(); 0 / 0.0 is NaN and becomes zero.
      return TimeDelta(
          time_internal::SaturatedFromDouble(static_cast<double>(delta_) / a));
    } else {
      // Integer division by zero is undefined, so it is answered here, before the infinity check:
      // the sign of the delta picks Max(), Min() or zero.
      if (a == 0) {
        return delta_ > 0 ? Max() : (delta_ < 0 ? Min() : TimeDelta());
      }
      if (is_inf()) {
        return a > 0 ? *this : -*this;
      }
      return TimeDelta(
          time_internal::SaturatedFromWide(static_cast<__int128>(delta_) / a));
    }
  }
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta& operator*=(T a) { return *this = *this * a; }
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta& operator/=(T a) { return *this = *this / a; }

  // A plain ratio without a unit, fraction included: Minutes(1) / Seconds(8) is 7.5. IntDiv()
  // gives the whole number.
  constexpr double operator/(TimeDelta other) const {
    return static_cast<double>(delta_) / static_cast<double>(other.delta_);
  }
  constexpr int64_t IntDiv(TimeDelta other) const {
    // Division by zero yields the extreme integer with the sign of this delta; zero itself counts
    // as positive here.
    if (other.is_zero()) {
      return delta_ >= 0 ? time_internal::kMax : time_internal::kMin;
    }
    if (is_inf() || other.is_inf()) {
      if (is_inf() && other.is_inf()) {
        // Two infinities divide to 1 or, with different signs, to -1.
        return (delta_ > 0) == (other.delta_ > 0) ? 1 : -1;
      }
      if (other.is_inf()) {
        // A finite length holds no whole infinite one.
        return 0;
      }
      return (delta_ > 0) == (other.delta_ > 0) ? time_internal::kMax
                                                : time_internal::kMin;
    }
    // Both values are finite and the divisor is not zero, so neither division by zero nor kMin /
    // -1 can occur. The result is cut towards zero: 7 s by 2 s gives 3.
    return delta_ / other.delta_;
  }
  // The remainder that goes with IntDiv(), with the sign of this delta: -7 s % 2 s is -1 s. A zero
  // divisor leaves the value unchanged.
  constexpr TimeDelta operator%(TimeDelta other) const {
    if (is_inf() || other.is_zero()) {
      return *this;
    }
    // IntDiv() gives 0 for a finite value here, so all of it remains.
    if (other.is_inf()) {
      return *this;
    }
    return TimeDelta(delta_ % other.delta_);
  }
  constexpr TimeDelta& operator%=(TimeDelta other) {
    return *this = *this % other;
  }

  // Compares the raw counts, so Min() sorts before every finite length and Max() after.
  constexpr auto operator<=>(const TimeDelta&) const = default;

  static constexpr int64_t kMicrosecondsPerMillisecond = 1000;
  static constexpr int64_t kMicrosecondsPerSecond =
      1000 * kMicrosecondsPerMillisecond;
  static constexpr int64_t kMicrosecondsPerMinute = 60 * kMicrosecondsPerSecond;
  static constexpr int64_t kMicrosecondsPerHour = 60 * kMicrosecondsPerMinute;
  static constexpr int64_t kMicrosecondsPerDay = 24 * kMicrosecondsPerHour;

 private:
  // Private, so that a bare number cannot become a length: callers name a unit through Seconds()
  // and the like, or use FromInternalValue().
  constexpr explicit TimeDelta(int64_t delta) : delta_(delta) {}

  template <typename Int>
  constexpr Int InUnits(int64_t micros_per_unit) const {
    // An infinite value must not be divided, or it would come out as an ordinary large number of
    // units.
    if (is_max()) {
      return std::numeric_limits<Int>::max();
    }
    if (is_min()) {
      return std::numeric_limits<Int>::min();
    }
    // Integer division cuts towards zero: -1500000 us are -1 whole second.
    return static_cast<Int>(delta_ / micros_per_unit);
  }
  constexpr double InUnitsF(int64_t micros_per_unit) const {
    // Floating-point callers get a real infinity instead of the largest number.
    if (is_max()) {
      return std::numeric_limits<double>::infinity();
    }
    if (is_min()) {
      return -std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delta_) / static_cast<double>(micros_per_unit);
  }

  // Microseconds; kMax and kMin are reserved for the infinities.
  int64_t delta_ = 0;
};

// Lets the number stand first, as in 2 * Seconds(3).
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta operator*(T a, TimeDelta td) {
  return td * a;
}

// The unit functions take integers or floating-point numbers and saturate instead of overflowing.
// Fractions of a unit are kept down to the microsecond: Days(0.5) is 43200000000 us, while Days(1)
// / 2 gets there by division.
template <typename T>
constexpr TimeDelta Days(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ScaledMicroseconds(n, TimeDelta::kMicrosecondsPerDay));
}
template <typename T>
constexpr TimeDelta Hours(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ScaledMicroseconds(n, TimeDelta::kMicrosecondsPerHour));
}
template <typename T>
constexpr TimeDelta Minutes(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ScaledMicroseconds(n, TimeDelta::kMicrosecondsPerMinute));
}
template <typename T>
constexpr TimeDelta Seconds(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ScaledMicroseconds(n, TimeDelta::kMicrosecondsPerSecond));
}
template <typename T>
constexpr TimeDelta Milliseconds(T n) {
  return TimeDelta::FromInternalValue(time_internal::ScaledMicroseconds(
      n, TimeDelta::kMicrosecondsPerMillisecond));
}
template <typename T>
constexpr TimeDelta Microseconds(T n) {
  return TimeDelta::FromInternalValue(time_internal::ScaledMicroseconds(n, 1));
}
template <typename T>
constexpr TimeDelta Nanoseconds(T n) {
  if constexpr (std::is_floating_point_v<T>) {
    // Parts of a microsecond are cut off after the division: 2500.0 ns give 2 us.
    return TimeDelta::FromInternalValue(
        time_internal::SaturatedFromDouble(n / 1000.0));
  } else {
    // Dividing only makes the number smaller, so no clamping is needed. The rest is dropped: 1999
    // ns give 1 us and 999 ns give none.
    return TimeDelta::FromInternalValue(static_cast<int64_t>(n / 1000));
  }
}

std::ostream& operator<<(std::ostream& os, TimeDelta delta);

namespace time_internal {

// The shared arithmetic of TimeTicks and Time: a point counted in microseconds
// from an origin.
template <class TimeClass>
class TimeBase {
 public:
  // The origin itself serves as "no time", so a point exactly at the origin cannot be told from an
  // unset one.
  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const { return us_ == kMax; }
  constexpr bool is_min() const { return us_ == kMin; }
  constexpr bool is_inf() const { return is_max() || is_min(); }

  // TimeClass keeps its constructor from a raw count private, which is why TimeTicks and Time make
  // this base a friend.
  static constexpr TimeClass Max() { return TimeClass(kMax); }
  static constexpr TimeClass Min() { return TimeClass(kMin); }
  static constexpr TimeClass FromInternalValue(int64_t us) {
    return TimeClass(us);
  }
  constexpr int64_t ToInternalValue() const { return us_; }

  // The operators below calculate through this TimeDelta, so saturation and the rules for infinity
  // come from there.
  constexpr TimeDelta since_origin() const {
    return TimeDelta::FromInternalValue(us_);
  }

  // Only points of the same clock can be subtracted, since the parameter is TimeClass: mixing Time
  // and TimeTicks does not compile.
  constexpr TimeDelta operator-(TimeClass other) const {
    return since_origin() - other.since_origin();
  }
  // A point at Max() or Min() stays there when a finite delta is added.
  constexpr TimeClass operator+(TimeDelta delta) const {
    return TimeClass((since_origin() + delta).InMicroseconds());
  }
  constexpr TimeClass operator-(TimeDelta delta) const {
    return TimeClass((since_origin() - delta).InMicroseconds());
  }
  constexpr TimeClass& operator+=(TimeDelta delta) {
    // The assignment goes to the base part, which holds all the state, and returns a TimeBase
    // reference. The cast back is valid because the object is a TimeClass.
    return static_cast<TimeClass&>(*this = *this + delta);
  }
  constexpr TimeClass& operator-=(TimeDelta delta) {
    return static_cast<TimeClass&>(*this = *this - delta);
  }

  constexpr auto operator<=>(const TimeBase&) const = default;

 protected:
  constexpr explicit TimeBase(int64_t us) : us_(us) {}

  // Microseconds since the origin of the derived class; 0 is null, kMax and kMin are infinite.
  int64_t us_;
};

}  // namespace time_internal

// The constraint limits this to types derived from TimeBase, so a sum of two TimeDelta values
// still goes to the member operator.
template <class TimeClass>
constexpr TimeClass operator+(TimeDelta delta, TimeClass t) requires
    std::is_base_of_v<time_internal::TimeBase<TimeClass>, TimeClass> {
  return t + delta;
}

// A point of the monotonic clock. Under a mock-time test environment, Now()
// follows the mock clock.
class TimeTicks : public time_internal::TimeBase<TimeTicks> {
 public:
  // The null value, which is also the origin that TimeTicksNowIgnoringOverride() adds the clock
  // reading to.
  constexpr TimeTicks() : TimeBase(0) {}
  static TimeTicks Now();

 private:
  friend class time_internal::TimeBase<TimeTicks>;
  constexpr explicit TimeTicks(int64_t us) : TimeBase(us) {}
};

// A point of wall-clock time, counted from the Windows epoch (1601-01-01) as
// the platform does.
class Time : public time_internal::TimeBase<Time> {
 public:
  static constexpr int64_t kMillisecondsPerSecond = 1000;
  static constexpr int64_t kMicrosecondsPerMillisecond = 1000;
  static constexpr int64_t kMicrosecondsPerSecond = 1000000;
  static constexpr int64_t kMicrosecondsPerMinute = kMicrosecondsPerSecond * 60;
  static constexpr int64_t kMicrosecondsPerHour = kMicrosecondsPerMinute * 60;
  static constexpr int64_t kMicrosecondsPerDay = kMicrosecondsPerHour * 24;
  static constexpr int64_t kNanosecondsPerMicrosecond = 1000;
  static constexpr int64_t kNanosecondsPerSecond = 1000000000;
  static constexpr int64_t kSecondsPerMinute = 60;
  static constexpr int64_t kSecondsPerHour = 3600;
  // Microseconds between the Windows epoch and the Unix epoch.
  static constexpr int64_t kTimeTToMicrosecondsOffset =
      INT64_C(11644473600000000);

  // A broken-down date; month 1-12, day_of_week 0 (Sunday)-6.
  struct Exploded {
    int year = 0;
    int month = 0;
    int day_of_week = 0;
    int day_of_month = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    // Looks at field ranges only, not at the length of the month. A default Exploded fails,
    // because month and day_of_month start at 0.
    bool HasValidValues() const;
  };

  // The null Time. Taken as a date it is the start of 1601, not of 1970.
  constexpr Time() : TimeBase(0) {}

  static Time Now();
  // Goes through Now(), so an override applies here as well.
  static Time NowFromSystemTime() { return Now(); }
  // 134774 days after the origin of Time, hence not null.
  static constexpr Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }

  static constexpr Time FromDeltaSinceWindowsEpoch(TimeDelta delta) {
    return Time(delta.InMicroseconds());
  }
  constexpr TimeDelta ToDeltaSinceWindowsEpoch() const {
    return TimeDelta::FromInternalValue(us_);
  }

  // 0 maps to the null Time and back, as callers use 0 for "no time".
  static constexpr Time FromTimeT(time_t tt) {
    // A result of 0 from ToTimeT() may stand for the null Time or for UnixEpoch(), but converting
    // it back always gives null.
    if (tt == 0) {
      return Time();
    }
    return UnixEpoch() + Seconds(static_cast<int64_t>(tt));
  }
  time_t ToTimeT() const;

  static constexpr Time FromSecondsSinceUnixEpoch(double dt) {
    // NaN is the one value that differs from itself; like 0 it means "no time" here. Other values
    // count from 1970, so 1.5 is 1500000 us after the epoch.
    if (dt == 0 || dt != dt) {
      return Time();
    }
    return UnixEpoch() + Seconds(dt);
  }
  constexpr double InSecondsFSinceUnixEpoch() const {
    // Mirrors FromSecondsSinceUnixEpoch(), so that null comes back as 0 and not as a large
    // negative number.
    if (is_null()) {
      return 0;
    }
    return (*this - UnixEpoch()).InSecondsF();
  }
  // Unlike the version in seconds, 0 gives UnixEpoch() here and not the null Time.
  static constexpr Time FromMillisecondsSinceUnixEpoch(int64_t ms) {
    return UnixEpoch() + Milliseconds(ms);
  }
  static constexpr Time FromMillisecondsSinceUnixEpoch(double ms) {
    return UnixEpoch() + Milliseconds(ms);
  }
  // Has no special case for null, which gives -11644473600000. UTCExplode() builds on this, so a
  // null Time explodes to 1601-01-01.
  constexpr int64_t InMillisecondsSinceUnixEpoch() const {
    return (*this - UnixEpoch()).InMilliseconds();
  }
  constexpr double InMillisecondsFSinceUnixEpoch() const {
    // Returns 0 for null, which the integer version does not do.
    if (is_null()) {
      return 0;
    }
    return (*this - UnixEpoch()).InMillisecondsF();
  }

  // Returns false (and a null time) for an out-of-range or invalid date.
  [[nodiscard]] static bool FromUTCExploded(const Exploded& exploded,
                                            Time* time);
  [[nodiscard]] static bool FromLocalExploded(const Exploded& exploded,
                                              Time* time);
  // Also fills in day_of_week. Microseconds below a whole millisecond are dropped, so exploding
  // and converting back need not give the same Time.
  void UTCExplode(Exploded* exploded) const;
  void LocalExplode(Exploded* exploded) const;
  // The start of the day on which this time falls, in the local time zone here and in UTC below;
  // null if that date cannot be converted.
  Time LocalMidnight() const;
  Time UTCMidnight() const;

 private:
  friend class time_internal::TimeBase<Time>;
  constexpr explicit Time(int64_t us) : TimeBase(us) {}
};

std::ostream& operator<<(std::ostream& os, TimeTicks ticks);
std::ostream& operator<<(std::ostream& os, Time time);

namespace subtle {

// Replaces what Time::Now() and TimeTicks::Now() return (nullptr restores the
// system clocks). Used by the mock-time test environment; not for production
// code.
using TimeNowFunction = Time (*)();
using TimeTicksNowFunction = TimeTicks (*)();
// The overrides are plain function pointers and cannot carry state, so a replacement clock has to
// keep its own elsewhere. They apply to all threads, and each pointer can be reset by itself.
void SetTimeNowOverrides(TimeNowFunction time_now,
                         TimeTicksNowFunction ticks_now);
// Reads the system clock directly, so an override function can call it without ending up in itself
// again.
Time TimeNowIgnoringOverride();
TimeTicks TimeTicksNowIgnoringOverride();

}  // namespace subtle

}  // namespace base

#endif  // BASE_TIME_TIME_H_
