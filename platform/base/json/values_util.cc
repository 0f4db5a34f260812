/*
 * Stores 64-bit integers, time spans, times and file paths as string Values and reads them back.
 * Times are turned into time spans and those into integers, so a single parser decides what is
 * valid for all three. Failure travels back up the same chain as nullopt, and the pointer
 * overloads treat null the same way, so the result of a lookup can be passed in unchecked.
 */
#include "base/json/values_util.h"

#include "base/strings/string_number_conversions.h"

namespace base {

Value Int64ToValue(int64_t integer) {
  return Value(NumberToString(integer));
}

std::optional<int64_t> ValueToInt64(const Value* value) {
  return value ? ValueToInt64(*value) : std::nullopt;
}

std::optional<int64_t> ValueToInt64(const Value& value) {
  // Only strings are accepted: "5" converts, but an integer Value of 5 does not.
  if (!value.is_string()) {
    return std::nullopt;
  }
  int64_t integer;
  // The result counts only if the whole text parses; "12x" or a number beyond int64 gives nullopt.
  if (!StringToInt64(value.GetString(), &integer)) {
    return std::nullopt;
  }
  return integer;
}

Value TimeDeltaToValue(TimeDelta time_delta) {
  // A span of 1.5 seconds is stored as "1500000".
  return Int64ToValue(time_delta.InMicroseconds());
}

std::optional<TimeDelta> ValueToTimeDelta(const Value* value) {
  return value ? ValueToTimeDelta(*value) : std::nullopt;
}

std::optional<TimeDelta> ValueToTimeDelta(const Value& value) {
  std::optional<int64_t> integer = ValueToInt64(value);
  if (!integer) {
    return std::nullopt;
  }
  return Microseconds(*integer);
}

Value TimeToValue(Time time) {
  return TimeDeltaToValue(time.ToDeltaSinceWindowsEpoch());
}

std::optional<Time> ValueToTime(const Value* value) {
  return value ? ValueToTime(*value) : std::nullopt;
}

std::optional<Time> ValueToTime(const Value& value) {
  std::optional<TimeDelta> time_delta = ValueToTimeDelta(value);
  if (!time_delta) {
    return std::nullopt;
  }
  return Time::FromDeltaSinceWindowsEpoch(*time_delta);
}

Value FilePathToValue(FilePath file_path) {
  return Value(file_path.AsUTF8Unsafe());
}

std::optional<FilePath> ValueToFilePath(const Value* value) {
  return value ? ValueToFilePath(*value) : std::nullopt;
}

std::optional<FilePath> ValueToFilePath(const Value& value) {
  // Being a string is the only condition; nothing checks that the path exists.
  if (!value.is_string()) {
    return std::nullopt;
  }
  return FilePath::FromUTF8Unsafe(value.GetString());
}

}  // namespace base
