#include "macos/internal/environment.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "macos/internal/time_source.h"

namespace macos_internal {

Environment& Environment::Get() {
  // Leaked: tasks of the frameworks may still use it while the process exits.
  static Environment* environment = new Environment();
  return *environment;
}

Environment::Environment() {
  const char* path = std::getenv(macos_testing::kScriptEnvironmentVariable);
  // With no path given, the default-constructed script stays in force.
  if (!path || !*path) {
    return;
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<macos_testing::Script> script =
      macos_testing::ScriptFromJson(text.str(), &error);
  // A file that did not open leaves its stream in a failed state and is reported as unreadable;
  // otherwise the message carries the parser's error. Either way the default script remains.
  if (!file || !script) {
    std::fprintf(stderr,
                 "macos frameworks stand-in: cannot use the script %s: %s\n",
                 path, file ? error.c_str() : "unreadable");
    return;
  }
  SetScript(std::move(*script));
}

void Environment::SetScript(macos_testing::Script script) {
  // Done before mutex_ is taken, so the pool's lock, needed when a virtual clock registers its
  // observer, is not nested inside it.
  SetCurrentTimeSource(script.clock == macos_testing::Script::Clock::kVirtual
                           ? CreateVirtualTimeSource()
                           : CreateRealTimeSource());
  std::lock_guard<std::mutex> lock(mutex_);
  script_ = std::move(script);
  records_.clear();
}

bool Environment::TranscriberAvailable() {
  std::lock_guard<std::mutex> lock(mutex_);
  return script_.transcriber_available;
}

std::vector<std::string> Environment::Locales(bool installed) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> locales;
  for (const auto& [id, locale] : script_.locales) {
    if (installed ? locale.installed : locale.supported) {
      locales.push_back(id);
    }
  }
  return locales;
}

std::optional<macos_testing::LocaleScript> Environment::LocaleFor(
    const std::string& bcp47) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = script_.locales.find(bcp47);
  if (it == script_.locales.end()) {
    return std::nullopt;
  }
  return it->second;
}

void Environment::MarkInstalled(const std::string& bcp47) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Creates a default entry if the script does not list this locale. The change lasts until the
  // next script is set.
  script_.locales[bcp47].installed = true;
}

std::optional<bool> Environment::PairInstalled(
    const macos_testing::LanguagePair& pair) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = script_.translation_pairs.find(pair);
  if (it == script_.translation_pairs.end()) {
    return std::nullopt;
  }
  return it->second;
}

std::optional<macos_testing::Phrase> Environment::PhraseFor(
    const macos_testing::LanguagePair& pair,
    const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto phrases = script_.phrases.find(pair);
  if (phrases == script_.phrases.end()) {
    return std::nullopt;
  }
  auto phrase = phrases->second.find(text);
  if (phrase == phrases->second.end()) {
    return std::nullopt;
  }
  return phrase->second;
}

// The caller numbers its conversions, and one fails when its number is in the locale's scripted
// set; an unlisted locale has no failures.
bool Environment::ConversionFails(const std::string& locale, uint64_t call) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = script_.locales.find(locale);
  return it != script_.locales.end() &&
         it->second.analyzer.failing_conversions.count(call) > 0;
}

void Environment::RecordConversion(const std::string& locale,
                                   uint64_t input_frames,
                                   int64_t output_frames) {
  // The lock also covers the file append, so lines from concurrent callers stay whole and in the
  // same order as the entries in memory. Converting 480 frames into 160 appends "converted 480
  // 160".
  std::lock_guard<std::mutex> lock(mutex_);
  records_[locale].conversions.emplace_back(input_frames, output_frames);
  AppendToRecordFile(locale, "converted " + std::to_string(input_frames) + " " +
                                 std::to_string(output_frames) + "\n");
}

void Environment::RecordAnalyzed(const std::string& locale,
                                 const float* samples,
                                 size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_[locale].analyzed.emplace_back(samples, samples + count);
  // Skips the formatting below when no file is wanted; the record in memory is already made.
  if (script_.record_dir.empty()) {
    return;
  }
  std::string line = "analyzed " + std::to_string(count);
  char number[32];
  for (size_t i = 0; i < count; ++i) {
    // Nine significant digits are enough to read the same float back.
    std::snprintf(number, sizeof(number), " %.9g", samples[i]);
    line += number;
  }
  AppendToRecordFile(locale, line + "\n");
}

macos_testing::Record Environment::GetRecord(const std::string& locale) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = records_.find(locale);
  return it == records_.end() ? macos_testing::Record() : it->second;
}

void Environment::SetStepHook(macos_testing::StepHook hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  step_hook_ = std::move(hook);
}

void Environment::RunStepHook(std::string_view step,
                              const std::string& subject) {
  // The hook is copied out and called without the lock, so it may call back into this object, or
  // replace itself, without deadlocking.
  macos_testing::StepHook hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hook = step_hook_;
  }
  if (hook) {
    hook(step, subject);
  }
}

// The caller must hold mutex_, because this reads script_. Append mode keeps the lines that a file
// already has.
void Environment::AppendToRecordFile(const std::string& locale,
                                     const std::string& line) {
  if (script_.record_dir.empty()) {
    return;
  }
  std::string path = script_.record_dir + "/" + locale + ".txt";
  if (FILE* file = std::fopen(path.c_str(), "a")) {
    std::fputs(line.c_str(), file);
    std::fclose(file);
  }
}

}  // namespace macos_internal
