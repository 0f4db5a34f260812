// Stand-in for the platform's conversions between base::Value and types JSON
// cannot hold exactly (64-bit integers, times, file paths), stored as strings
// as the platform does.
#ifndef BASE_JSON_VALUES_UTIL_H_
#define BASE_JSON_VALUES_UTIL_H_

#include <cstdint>
#include <optional>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"

namespace base {

// Decimal strings: JSON numbers lose precision above 2^53.
Value Int64ToValue(int64_t integer);
std::optional<int64_t> ValueToInt64(const Value* value);
std::optional<int64_t> ValueToInt64(const Value& value);

// Microseconds since the Windows epoch, as a decimal string.
Value TimeDeltaToValue(TimeDelta time_delta);
std::optional<TimeDelta> ValueToTimeDelta(const Value* value);
std::optional<TimeDelta> ValueToTimeDelta(const Value& value);
Value TimeToValue(Time time);
std::optional<Time> ValueToTime(const Value* value);
std::optional<Time> ValueToTime(const Value& value);

Value FilePathToValue(FilePath file_path);
std::optional<FilePath> ValueToFilePath(const Value* value);
std::optional<FilePath> ValueToFilePath(const Value& value);

}  // namespace base

#endif  // BASE_JSON_VALUES_UTIL_H_
