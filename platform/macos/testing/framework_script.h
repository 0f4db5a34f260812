// Test-only control of the stand-in OS frameworks: what the machine does.
#ifndef MACOS_TESTING_FRAMEWORK_SCRIPT_H_
#define MACOS_TESTING_FRAMEWORK_SCRIPT_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace macos_testing {

// A step of the frameworks at which a script can inject a fault.
enum class Fault {
  kBestFormat,  // bestAvailableAudioFormat gives no format
  kConverter,   // bestAvailableAudioFormat gives 16-bit integers, which no
                // converter makes
  kPrepare,     // prepareToAnalyze throws
  kStart,       // start throws
  kFinalize,    // finalizeAndFinishThroughEndOfInput throws (the results still
                // end)
  kInstallRequest,  // assetInstallationRequest throws
};

// A result the analyzer emits once it has received `after_frames` frames of
// audio in its format.
struct ScriptedResult {
  int64_t after_frames = 0;
  bool is_final = false;
  std::string text;
};

struct InstallScript {
  // How long downloadAndInstall takes on the continuous clock; progress grows
  // linearly with it.
  double seconds = 0;
  // When set, the download fails this many seconds in, its progress frozen
  // there.
  std::optional<double> fail_after_seconds;
};

struct AnalyzerScript {
  double sample_rate = 16000;
  std::set<Fault> faults;
  std::vector<ScriptedResult> results;
  // Emitted, in order, when the input has ended.
  std::vector<ScriptedResult> end_results;
  // The results sequence throws once this many frames have arrived, or at the
  // end of the input.
  std::optional<int64_t> results_error_after_frames;
  bool results_error_at_end = false;
  // 1-based calls of a converter into this analyzer's format that fail.
  std::set<uint64_t> failing_conversions;
  // When set, prepareToAnalyze waits until a byte can be read from this named
  // pipe: a test in another module holds the setup with it.
  std::string hold_prepare_fifo;
};

// What the machine knows of one recognition locale, keyed by its BCP 47
// identifier.
struct LocaleScript {
  bool supported = false;
  bool installed = false;
  InstallScript install;
  AnalyzerScript analyzer;
};

struct LanguagePair {
  std::string from;
  std::string to;
  auto operator<=>(const LanguagePair&) const = default;
};

struct Phrase {
  std::string text;
  std::string translated;
  // The session throws instead of translating this text.
  bool fails = false;
};

struct Script {
  enum class Clock { kContinuous, kVirtual };

  bool transcriber_available = true;
  Clock clock = Clock::kContinuous;
  std::map<std::string, LocaleScript> locales;
  // Pairs of minimal language identifiers ("es", "en"); absent pairs are
  // unsupported.
  std::map<LanguagePair, bool /*installed*/> translation_pairs;
  // Per pair, source text to translation; other texts come back unchanged.
  std::map<LanguagePair, std::map<std::string, Phrase>> phrases;
  // When set, every analyzer input and conversion is appended to
  // "<dir>/<locale>.txt".
  std::string record_dir;
};

// Replaces the script (and the clock) of the process. Also loaded, on first use
// of the frameworks, from the JSON file named by the environment variable
// below.
void SetScript(Script script);
inline constexpr char kScriptEnvironmentVariable[] =
    "WELM_MACOS_FRAMEWORKS_SCRIPT";

// Parses the JSON form of a script (see framework_script.cc); nullopt with
// `error` set on bad input.
std::optional<Script> ScriptFromJson(std::string_view json, std::string* error);

// What the frameworks saw of one locale's analysis sessions.
struct Record {
  // Each analyzer input, in the order the analyzer received it.
  std::vector<std::vector<float>> analyzed;
  // Each converter call into the locale's format: input frames taken, output
  // frames made (-1 for a failed conversion).
  std::vector<std::pair<uint64_t, int64_t>> conversions;
};
Record GetRecord(const std::string& locale);

// Called on the framework's thread before a step ("bestAvailableAudioFormat",
// "prepareToAnalyze", "start", "finalize", "assetInstallationRequest",
// "downloadAndInstall", "translate"), with the locale or language pair; may
// block to hold the step.
using StepHook =
    std::function<void(std::string_view step, const std::string& subject)>;
void SetStepHook(StepHook hook);

// Waits until no task, queue block or analysis of the frameworks is running.
bool WaitUntilIdle(std::chrono::milliseconds timeout);

}  // namespace macos_testing

#endif  // MACOS_TESTING_FRAMEWORK_SCRIPT_H_
