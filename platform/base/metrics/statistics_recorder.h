// Stand-in for the platform's base::StatisticsRecorder: the process-wide
// store of histogram samples, kept as counts per bucket (the sample value).
// Any thread.
#ifndef BASE_METRICS_STATISTICS_RECORDER_H_
#define BASE_METRICS_STATISTICS_RECORDER_H_

#include <map>
#include <string>
#include <string_view>

namespace base {

class StatisticsRecorder {
 public:
  StatisticsRecorder() = delete;

  static void Record(std::string_view name, int sample);
  // Counts per sample value of histogram `name`; empty when nothing was
  // recorded.
  static std::map<int, int> GetSamples(std::string_view name);
  // Every histogram's counts.
  static std::map<std::string, std::map<int, int>> GetAllSamples();
};

}  // namespace base

#endif  // BASE_METRICS_STATISTICS_RECORDER_H_
