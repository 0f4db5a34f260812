// Stand-in for the platform's base::HistogramTester: the samples recorded
// since it was made, per histogram and bucket.
#ifndef BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
#define BASE_TEST_METRICS_HISTOGRAM_TESTER_H_

#include <map>
#include <string>
#include <string_view>

#include "base/metrics/statistics_recorder.h"
#include "gtest/gtest.h"

namespace base {

// Works by difference: the constructor copies the recorder's samples, and each query reads the
// recorder again and subtracts that copy. Samples left by earlier tests in the same process
// therefore don't count, and the tester must be made before the code under test records.
class HistogramTester {
 public:
  HistogramTester() : start_(StatisticsRecorder::GetAllSamples()) {}
  HistogramTester(const HistogramTester&) = delete;
  HistogramTester& operator=(const HistogramTester&) = delete;

  // Samples of `name` in `bucket` since construction.
  int GetBucketCount(std::string_view name, int bucket) const {
    // A bucket that is missing now counts as 0. With 3 samples at construction and 5 now, the
    // result is 5 - 3 = 2.
    const std::map<int, int> now = StatisticsRecorder::GetSamples(name);
    const auto it = now.find(bucket);
    return (it == now.end() ? 0 : it->second) - Start(name, bucket);
  }
  int GetTotalCount(std::string_view name) const {
    int total = 0;
    for (const auto& [bucket, count] : StatisticsRecorder::GetSamples(name)) {
      total += count - Start(name, bucket);
    }
    return total;
  }
  // The cast to int lets callers pass scoped enum values, which don't convert implicitly.
  template <typename T>
  void ExpectBucketCount(std::string_view name, T bucket, int count) const {
    EXPECT_EQ(GetBucketCount(name, static_cast<int>(bucket)), count)
        << "histogram " << name << ", bucket " << static_cast<int>(bucket);
  }
  // Matching both the bucket and the total means samples in other buckets fail the check.
  template <typename T>
  void ExpectUniqueSample(std::string_view name, T bucket, int count) const {
    ExpectBucketCount(name, bucket, count);
    ExpectTotalCount(name, count);
  }
  void ExpectTotalCount(std::string_view name, int count) const {
    EXPECT_EQ(GetTotalCount(name), count) << "histogram " << name;
  }

 private:
  int Start(std::string_view name, int bucket) const {
    // The map's keys are std::string, so lookup needs a converted copy of the view.
    const auto it = start_.find(std::string(name));
    if (it == start_.end()) {
      return 0;
    }
    const auto bucket_it = it->second.find(bucket);
    return bucket_it == it->second.end() ? 0 : bucket_it->second;
  }

  const std::map<std::string, std::map<int, int>> start_;
};

}  // namespace base

#endif  // BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
