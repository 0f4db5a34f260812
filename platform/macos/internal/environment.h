// Stand-in plumbing: the machine behind the frameworks (script, record).
#ifndef MACOS_INTERNAL_ENVIRONMENT_H_
#define MACOS_INTERNAL_ENVIRONMENT_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macos/testing/framework_script.h"

namespace macos_internal {

class Environment {
 public:
  // On first use, loads the script named by the environment variable, if any.
  static Environment& Get();

  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  void SetScript(macos_testing::Script script);

  bool TranscriberAvailable();
  // BCP 47 identifiers of the installed or supported locales.
  std::vector<std::string> Locales(bool installed);
  std::optional<macos_testing::LocaleScript> LocaleFor(
      const std::string& bcp47);
  void MarkInstalled(const std::string& bcp47);
  // Absent for an unsupported pair.
  std::optional<bool> PairInstalled(const macos_testing::LanguagePair& pair);
  std::optional<macos_testing::Phrase> PhraseFor(
      const macos_testing::LanguagePair& pair,
      const std::string& text);

  bool ConversionFails(const std::string& locale, uint64_t call);
  void RecordConversion(const std::string& locale,
                        uint64_t input_frames,
                        int64_t output_frames);
  void RecordAnalyzed(const std::string& locale,
                      const float* samples,
                      size_t count);
  macos_testing::Record GetRecord(const std::string& locale);

  void SetStepHook(macos_testing::StepHook hook);
  void RunStepHook(std::string_view step, const std::string& subject);

 private:
  Environment();
  void AppendToRecordFile(const std::string& locale, const std::string& line);

  std::mutex mutex_;
  macos_testing::Script script_;
  std::map<std::string, macos_testing::Record> records_;
  macos_testing::StepHook step_hook_;
};

}  // namespace macos_internal

#endif  // MACOS_INTERNAL_ENVIRONMENT_H_
