/*
 * Implements the parts of the time types that need the system: reading clocks, calendar conversion
 * and printing. Now() first asks an atomic override pointer and falls back to the system clock, so
 * a test can replace both clocks for the whole process. Calendar conversions go through
 * milliseconds or seconds since the Unix epoch, while Time itself counts from 1601. UTC dates are
 * turned into times by the day arithmetic here, and local dates by mktime(), which knows the time
 * zone.
 */
#include "base/time/time.h"

#include <atomic>
#include <cstdio>
#include <ostream>

namespace base {

namespace {

// Null means no override. Readers load with acquire to pair with the release stores in
// SetTimeNowOverrides().
std::atomic<subtle::TimeNowFunction> g_time_now_override{nullptr};
std::atomic<subtle::TimeTicksNowFunction> g_ticks_now_override{nullptr};

int64_t ClockMicroseconds(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  // Drops what is below a microsecond: 2 s and 1500 ns give 2000001.
  return static_cast<int64_t>(ts.tv_sec) * Time::kMicrosecondsPerSecond +
         ts.tv_nsec / Time::kNanosecondsPerMicrosecond;
}

// Seconds between the Unix epoch and |exploded| read as UTC (days from civil,
// proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end. The result is in days, which FromUTCExploded() multiplies by 86400.
  y -= m <= 2;
  // Rounds down for negative years too: -1 becomes -400 / 400 = -1, which keeps yoe within 0 to
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. April is month 1 of it: (153 + 2) / 5 = 31, the days of
  // March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, and 719468 moves day 0 from 0000-03-01 to
  // 1970-01-01. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; FromUTCExploded() checks the ranges first.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// struct tm counts years from 1900 and months from 0, and has no field for milliseconds, so these
// come separately.
void ExplodeFromTm(const struct tm& tm,
                   int millisecond,
                   Time::Exploded* exploded) {
  exploded->year = tm.tm_year + 1900;
  exploded->month = tm.tm_mon + 1;
  exploded->day_of_week = tm.tm_wday;
  exploded->day_of_month = tm.tm_mday;
  exploded->hour = tm.tm_hour;
  exploded->minute = tm.tm_min;
  exploded->second = tm.tm_sec;
  exploded->millisecond = millisecond;
}

}  // namespace

struct timespec TimeDelta::ToTimeSpec() const {
  int64_t micros = InMicroseconds();
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(micros / kMicrosecondsPerSecond);
  // The remainder in microseconds becomes nanoseconds: 1500000 us give 1 s and 500000000 ns.
  ts.tv_nsec = static_cast<long>((micros % kMicrosecondsPerSecond) * 1000);
  return ts;
}

std::ostream& operator<<(std::ostream& os, TimeDelta delta) {
  if (delta.is_max()) {
    return os << "inf s";
  }
  if (delta.is_min()) {
    return os << "-inf s";
  }
  return os << delta.InSecondsF() << " s";
}

TimeTicks TimeTicks::Now() {
  if (auto override_fn = g_ticks_now_override.load(std::memory_order_acquire)) {
    return override_fn();
  }
  return subtle::TimeTicksNowIgnoringOverride();
}

Time Time::Now() {
  if (auto override_fn = g_time_now_override.load(std::memory_order_acquire)) {
    return override_fn();
  }
  return subtle::TimeNowIgnoringOverride();
}

// The null and infinite values are handled first, as they stand for "no time" and for the ends of
// the range, not for dates. Others lose their fraction of a second, towards the Unix epoch.
time_t Time::ToTimeT() const {
  if (is_null()) {
    return 0;
  }
  if (is_max()) {
    return std::numeric_limits<time_t>::max();
  }
  if (is_min()) {
    return std::numeric_limits<time_t>::min();
  }
  return static_cast<time_t>((*this - UnixEpoch()).InSeconds());
}

// Checks each field by itself, so 31 passes for every month. Second 60 is let through for leap
// seconds.
bool Time::Exploded::HasValidValues() const {
  return month >= 1 && month <= 12 && day_of_week >= 0 && day_of_week <= 6 &&
         day_of_month >= 1 && day_of_month <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 60 &&
         millisecond >= 0 && millisecond <= 999;
}

bool Time::FromUTCExploded(const Exploded& exploded, Time* time) {
  // day_of_week is ignored on input, as callers often leave it unset.
  Exploded checked = exploded;
  checked.day_of_week = 0;
  // The range check must come first, because DaysInMonth() indexes its table by month.
  if (!checked.HasValidValues() ||
      exploded.day_of_month > DaysInMonth(exploded.year, exploded.month)) {
    *time = Time();
    return false;
  }
  // Second 60 simply carries over: 23:59:60 gives 00:00:00 of the next day.
  int64_t seconds =
      DaysFromCivil(exploded.year, static_cast<unsigned>(exploded.month),
                    static_cast<unsigned>(exploded.day_of_month)) *
          86400 +
      exploded.hour * 3600 + exploded.minute * 60 + exploded.second;
  *time = UnixEpoch() + Seconds(seconds) + Milliseconds(exploded.millisecond);
  return true;
}

bool Time::FromLocalExploded(const Exploded& exploded, Time* time) {
  Exploded checked = exploded;
  checked.day_of_week = 0;
  if (!checked.HasValidValues()) {
    *time = Time();
    return false;
  }
  struct tm tm = {};
  tm.tm_year = exploded.year - 1900;
  tm.tm_mon = exploded.month - 1;
  tm.tm_mday = exploded.day_of_month;
  tm.tm_hour = exploded.hour;
  tm.tm_min = exploded.minute;
  tm.tm_sec = exploded.second;
  // Lets mktime() decide whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  time_t seconds = mktime(&tm);
  // -1 is the error value of mktime() but also the second before the Unix epoch, so for a December
  // 1969 date it is taken as a time.
  if (seconds == -1 && !(exploded.year == 1969 && exploded.month == 12)) {
    *time = Time();
    return false;
  }
  *time = UnixEpoch() + Seconds(static_cast<int64_t>(seconds)) +
          Milliseconds(exploded.millisecond);
  return true;
}

void Time::UTCExplode(Exploded* exploded) const {
  int64_t ms = InMillisecondsSinceUnixEpoch();
  // Rounds down, so that the millisecond part is never negative: -1 ms gives second -1 and, below,
  // -1 + 1000 = 999 ms.
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  time_t tt = static_cast<time_t>(seconds);
  struct tm tm;
  gmtime_r(&tt, &tm);
  ExplodeFromTm(tm, static_cast<int>(ms - seconds * 1000), exploded);
}

void Time::LocalExplode(Exploded* exploded) const {
  int64_t ms = InMillisecondsSinceUnixEpoch();
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  time_t tt = static_cast<time_t>(seconds);
  struct tm tm;
  localtime_r(&tt, &tm);
  ExplodeFromTm(tm, static_cast<int>(ms - seconds * 1000), exploded);
}

// Goes through the local calendar, because the offset from UTC can differ between midnight and
// now. Returns the null Time if the date cannot be converted back.
Time Time::LocalMidnight() const {
  Exploded exploded;
  LocalExplode(&exploded);
  exploded.hour = exploded.minute = exploded.second = exploded.millisecond = 0;
  Time result;
  return FromLocalExploded(exploded, &result) ? result : Time();
}

Time Time::UTCMidnight() const {
  Exploded exploded;
  UTCExplode(&exploded);
  exploded.hour = exploded.minute = exploded.second = exploded.millisecond = 0;
  Time result;
  return FromUTCExploded(exploded, &result) ? result : Time();
}

std::ostream& operator<<(std::ostream& os, TimeTicks ticks) {
  return os << ticks.ToInternalValue() << " bogo-microseconds";
}

std::ostream& operator<<(std::ostream& os, Time time) {
  // Infinite values are no dates, so they are named before UTCExplode() is tried. The null Time is
  // printed as a date, 1601-01-01 00:00:00.000 UTC.
  if (time.is_inf()) {
    return os << (time.is_max() ? "Time::Max()" : "Time::Min()");
  }
  Time::Exploded e;
  time.UTCExplode(&e);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer),
                "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", e.year, e.month,
                e.day_of_month, e.hour, e.minute, e.second, e.millisecond);
  return os << buffer;
}

namespace subtle {

void SetTimeNowOverrides(TimeNowFunction time_now,
                         TimeTicksNowFunction ticks_now) {
  // The two stores are separate, so another thread may for a moment see one clock replaced and the
  // other not.
  g_time_now_override.store(time_now, std::memory_order_release);
  g_ticks_now_override.store(ticks_now, std::memory_order_release);
}

Time TimeNowIgnoringOverride() {
  return Time::UnixEpoch() + Microseconds(ClockMicroseconds(CLOCK_REALTIME));
}

// Counts from the origin of CLOCK_MONOTONIC, which has no fixed relation to the wall clock, so
// these values make sense only against other ticks.
TimeTicks TimeTicksNowIgnoringOverride() {
  return TimeTicks() + Microseconds(ClockMicroseconds(CLOCK_MONOTONIC));
}

}  // namespace subtle

}  // namespace base
