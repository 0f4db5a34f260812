/*
 * Checks the arithmetic, conversions and special values of the time types against fixed numbers.
 * Durations come first, because the later tests build their instants and differences out of them.
 * Conversions that lose precision are tested with inputs just short of the next unit, so the
 * direction of rounding shows. Tests that read Now() assert order and not exact values, as they
 * have no control over the clock.
 */
#include "base/time/time.h"

#include <limits>
#include <sstream>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(TimeDeltaTest, UnitsConvert) {
  EXPECT_EQ(Seconds(90), Minutes(1.5));
  EXPECT_EQ(Hours(48), Days(2));
  EXPECT_EQ(Milliseconds(1500), Seconds(1.5));
  EXPECT_EQ(Microseconds(2000), Milliseconds(2));
  // A delta counts whole microseconds, so 1999 ns is cut to 1 us and not rounded to 2.
  EXPECT_EQ(Microseconds(1), Nanoseconds(1999));
  EXPECT_EQ(1500, Seconds(1.5).InMilliseconds());
  EXPECT_DOUBLE_EQ(1.5, Milliseconds(1500).InSecondsF());
  EXPECT_EQ(1, Milliseconds(1999).InSeconds());
  // Truncation goes toward zero: -1.999 s gives -1, where flooring would give -2.
  EXPECT_EQ(-1, Milliseconds(-1999).InSeconds());
  // A started millisecond counts in full here: 1001 us is 1.001 ms and gives 2.
  EXPECT_EQ(2, Microseconds(1001).InMillisecondsRoundedUp());
  EXPECT_EQ(3, Hours(75).InDays());
}

TEST(TimeDeltaTest, ArithmeticSaturatesAtTheInfinities) {
  const TimeDelta max = TimeDelta::Max();
  const TimeDelta min = TimeDelta::Min();
  struct Case {
    TimeDelta result;
    TimeDelta expected;
  };
  // Each row pairs a computed delta with its expected one. An infinity absorbs finite terms and
  // factors, changing only its sign, and a finite result that overflows becomes the infinity of
  // its sign. Division by zero follows the sign of the dividend, and NaN becomes the zero delta.
  const Case cases[] = {
      {max + Seconds(1), max},
      {max - Seconds(1), max},
      {min - Seconds(1), min},
      {Seconds(1) - max, min},
      {TimeDelta::FiniteMax() + Seconds(1), max},
      {TimeDelta::FiniteMin() - Seconds(1), min},
      {max * 2, max},
      {max * -2, min},
      {max * 0.5, max},
      {Seconds(1) * std::numeric_limits<int64_t>::max(), max},
      {Seconds(-1) * std::numeric_limits<int64_t>::max(), min},
      {Seconds(3) * 1.5, Milliseconds(4500)},
      {Seconds(1) / 0, max},
      {Seconds(-1) / 0, min},
      {max / 2, max},
      {-max, min},
      {-min, max},
      {min.magnitude(), max},
      {Seconds(std::numeric_limits<int64_t>::max()), max},
      {Days(std::numeric_limits<int>::min()),
       Days(std::numeric_limits<int>::min())},
      {Seconds(1e300), max},
      {Seconds(-1e300), min},
      {Seconds(std::numeric_limits<double>::quiet_NaN()), TimeDelta()},
  };
  // The index goes into the message because every row fails at the same source line.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].expected, cases[i].result) << "case " << i;
  }
  EXPECT_TRUE(max.is_inf());
  EXPECT_EQ(std::numeric_limits<double>::infinity(), max.InSecondsF());
  // An infinite delta converts to the int64_t limit itself, not to that limit scaled down to
  // milliseconds.
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), max.InMilliseconds());
  // Three ways to divide 5 s by 2 s: the real ratio 2.5, the whole quotient 2, and the remainder 1
  // s, since 2 * 2 s + 1 s = 5 s.
  EXPECT_DOUBLE_EQ(2.5, Seconds(5) / Seconds(2));
  EXPECT_EQ(2, Seconds(5).IntDiv(Seconds(2)));
  EXPECT_EQ(Seconds(1), Seconds(5) % Seconds(2));
}

TEST(TimeTicksTest, ArithmeticAndInfinity) {
  // A default TimeTicks is the null value, so an offset is added to get an ordinary instant.
  const TimeTicks t = TimeTicks() + Seconds(10);
  EXPECT_FALSE(t.is_null());
  EXPECT_EQ(Seconds(4), (t + Seconds(4)) - t);
  EXPECT_TRUE((t + TimeDelta::Max()).is_max());
  EXPECT_EQ(TimeDelta::Max(), TimeTicks::Max() - t);
  EXPECT_LT(t, t + Microseconds(1));
  const TimeTicks earlier = TimeTicks::Now();
  // Two reads in a row may return the same tick, so equality has to pass.
  EXPECT_LE(earlier, TimeTicks::Now());
}

TEST(TimeTest, UnixEpochConversions) {
  // A quarter is exact in binary, so the fraction comes back as exactly 250 ms.
  const Time t = Time::FromSecondsSinceUnixEpoch(1700000000.25);
  EXPECT_DOUBLE_EQ(1700000000.25, t.InSecondsFSinceUnixEpoch());
  EXPECT_EQ(1700000000250, t.InMillisecondsSinceUnixEpoch());
  EXPECT_EQ(t, Time::FromMillisecondsSinceUnixEpoch(int64_t{1700000000250}));
  EXPECT_EQ(1700000000, Time::FromTimeT(1700000000).ToTimeT());
  // 0 stands for "no time" in both directions.
  EXPECT_TRUE(Time::FromSecondsSinceUnixEpoch(0).is_null());
  EXPECT_EQ(0, Time().InSecondsFSinceUnixEpoch());
  EXPECT_TRUE(
      Time::FromSecondsSinceUnixEpoch(std::numeric_limits<double>::infinity())
          .is_max());
}

TEST(TimeTest, WindowsEpochDeltaRoundTrips) {
  // The count is odd and above 2^53 (9007199254740992), so passing through a double on the way
  // would change it.
  const TimeDelta since_1601 = Microseconds(int64_t{13345678901234567});
  const Time t = Time::FromDeltaSinceWindowsEpoch(since_1601);
  EXPECT_EQ(since_1601, t.ToDeltaSinceWindowsEpoch());
  EXPECT_EQ(Microseconds(Time::kTimeTToMicrosecondsOffset),
            Time::UnixEpoch().ToDeltaSinceWindowsEpoch());
}

TEST(TimeTest, ExplodeAndBack) {
  // The third field is the weekday. It is given as 0 although the date fell on a Thursday, and the
  // conversion still succeeds; the way back yields the real weekday, 4.
  Time::Exploded exploded = {2024, 2, 0, 29, 13, 45, 30, 123};
  Time t;
  ASSERT_TRUE(Time::FromUTCExploded(exploded, &t));
  Time::Exploded back;
  t.UTCExplode(&back);
  EXPECT_EQ(2024, back.year);
  EXPECT_EQ(2, back.month);
  EXPECT_EQ(29, back.day_of_month);
  EXPECT_EQ(4, back.day_of_week);  // A Thursday.
  EXPECT_EQ(13, back.hour);
  EXPECT_EQ(123, back.millisecond);
  // 2023 was no leap year, so 29 February does not exist. The failed call must also overwrite its
  // output: t held a valid time before it and is null afterwards.
  Time::Exploded invalid = {2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_FALSE(Time::FromUTCExploded(invalid, &t));
  EXPECT_TRUE(t.is_null());
  std::ostringstream out;
  // 86400.5 s is one full day and half a second, hence 2 January at 00:00:00.500.
  out << Time::FromSecondsSinceUnixEpoch(86400.5);
  EXPECT_EQ("1970-01-02 00:00:00.500 UTC", out.str());
}

TEST(TimeTest, NowAdvances) {
  const Time a = Time::Now();
  EXPECT_GT(a, Time::FromSecondsSinceUnixEpoch(1600000000));
  EXPECT_LE(a, Time::Now());
}

}  // namespace
}  // namespace base
