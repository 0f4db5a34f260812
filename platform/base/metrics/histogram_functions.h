// Stand-in for the platform's base/metrics/histogram_functions.h: records
// samples of named histograms in the process's statistics recorder, where
// tests (HistogramTester) read them back. Any thread.
#ifndef BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
#define BASE_METRICS_HISTOGRAM_FUNCTIONS_H_

#include <string_view>
#include <type_traits>

#include "base/metrics/statistics_recorder.h"

namespace base {

inline void UmaHistogramBoolean(std::string_view name, bool sample) {
  StatisticsRecorder::Record(name, sample ? 1 : 0);
}

inline void UmaHistogramExactLinear(std::string_view name,
                                    int sample,
                                    int exclusive_max) {
  StatisticsRecorder::Record(name, sample < exclusive_max ? sample
                                                          : exclusive_max);
}

// `T` is an enum with a kMaxValue.
template <typename T>
void UmaHistogramEnumeration(std::string_view name, T sample) {
  static_assert(std::is_enum_v<T>);
  StatisticsRecorder::Record(name, static_cast<int>(sample));
}

// `T` is an enum whose boundary is passed.
template <typename T>
void UmaHistogramEnumeration(std::string_view name, T sample, T boundary) {
  static_assert(std::is_enum_v<T>);
  UmaHistogramExactLinear(name, static_cast<int>(sample),
                          static_cast<int>(boundary));
}

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
