/*
 * Counts samples in one process-wide map, from histogram name to sample value to count. Each
 * access holds the store's mutex, and the getters return copies that callers can read without it.
 */
#include "base/metrics/statistics_recorder.h"

#include <mutex>

#include "base/no_destructor.h"

namespace base {
namespace {

struct Store {
  std::mutex lock;
  // std::less<> lets find() take a string_view, so a std::string key is built only for a new name.
  std::map<std::string, std::map<int, int>, std::less<>> histograms;
};

Store& GetStore() {
  // Built on first use and never destroyed, so recording still works during process exit.
  static NoDestructor<Store> store;
  return *store;
}

}  // namespace

// static
void StatisticsRecorder::Record(std::string_view name, int sample) {
  Store& store = GetStore();
  std::lock_guard<std::mutex> hold(store.lock);
  auto it = store.histograms.find(name);
  if (it == store.histograms.end()) {
    it = store.histograms.emplace(std::string(name), std::map<int, int>())
             .first;
  }
  ++it->second[sample];
}

// static
std::map<int, int> StatisticsRecorder::GetSamples(std::string_view name) {
  Store& store = GetStore();
  std::lock_guard<std::mutex> hold(store.lock);
  const auto it = store.histograms.find(name);
  return it == store.histograms.end() ? std::map<int, int>() : it->second;
}

// static
std::map<std::string, std::map<int, int>> StatisticsRecorder::GetAllSamples() {
  Store& store = GetStore();
  std::lock_guard<std::mutex> hold(store.lock);
  return {store.histograms.begin(), store.histograms.end()};
}

}  // namespace base
