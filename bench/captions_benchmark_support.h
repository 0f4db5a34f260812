// Support of the recognition benchmarks: a console reporter that remembers each
// benchmark's time per iteration, so that a run can print the ratios between a
// measurement and its peer.
#ifndef BENCH_CAPTIONS_BENCHMARK_SUPPORT_H_
#define BENCH_CAPTIONS_BENCHMARK_SUPPORT_H_

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace welm_bench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the median stands for the benchmark.
      const bool use =
          run.run_type == Run::RT_Iteration ||
          (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median");
      if (use && !run.error_occurred) {
        times_[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                              run.GetAdjustedCPUTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Real and CPU time per iteration of the named benchmark function; zeros when
  // it did not run.
  std::pair<double, double> Times(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? std::pair<double, double>() : it->second;
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;
};

// Runs the registered benchmarks, then prints numerator / denominator for each
// pair.
inline int RunWithRatios(
    int argc,
    char** argv,
    const std::vector<std::pair<std::string, std::string>>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [numerator, denominator] : ratios) {
    const auto [top_real, top_cpu] = reporter.Times(numerator);
    const auto [bottom_real, bottom_cpu] = reporter.Times(denominator);
    if (top_real > 0 && bottom_real > 0 && top_cpu > 0 && bottom_cpu > 0) {
      std::printf("ratio %s / %s = %.3f (real time), %.3f (CPU time)\n",
                  numerator.c_str(), denominator.c_str(),
                  top_real / bottom_real, top_cpu / bottom_cpu);
    }
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace welm_bench

#endif  // BENCH_CAPTIONS_BENCHMARK_SUPPORT_H_
