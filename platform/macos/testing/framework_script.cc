// The JSON form of a script:
// {
//   "available": true,
//   "clock": "virtual" | "continuous",
//   "record_dir": "/tmp/dir",
//   "locales": {
//     "en-US": {
//       "supported": true, "installed": false,
//       "install": {"seconds": 2.0, "fail_after_seconds": 1.0},
//       "analyzer": {
//         "sample_rate": 48000,
//         "faults": ["best_format", "converter", "prepare", "start",
//         "finalize",
//                    "install_request"],
//         "results": [{"after_frames": 0, "final": false, "text": "hel"}],
//         "end_results": [{"final": true, "text": "hello"}],
//         "results_error_after_frames": 4800, "results_error_at_end": false,
//         "failing_conversions": [2],
//         "hold_prepare_fifo": "/tmp/dir/hold"
//       }
//     }
//   },
//   "translation": {
//     "pairs": [{"from": "es", "to": "en", "installed": true}],
//     "phrases": [{"from": "es", "to": "en", "text": "hola", "translated":
//     "hello",
//                  "fails": false}]
//   }
// }
// Locale keys may be in either identifier form; language identifiers are
// minimised.
#include "macos/testing/framework_script.h"

#include <nlohmann/json.hpp>

#include "macos/foundation/locale.h"
#include "macos/internal/environment.h"
#include "macos/internal/task_pool.h"

namespace macos_testing {

namespace {

using Json = nlohmann::json;

// Reads typed fields from parsed JSON. A missing key silently gives the fallback; a value of the
// wrong type gives it too but records a failure, so reading goes on and ScriptFromJson() rejects
// the script at the end. Types are checked before each get<>() because that call throws on a
// mismatch.
class Parser {
 public:
  // The string is borrowed and must outlive the parser. It may be null, in which case failures
  // show only through failed().
  explicit Parser(std::string* error) : error_(error) {}

  bool failed() const { return failed_; }

  void Fail(const std::string& what) {
    // Keeps the first message. If "available" is a string and "clock" is unknown as well, the
    // caller reads "available must be a boolean".
    if (!failed_ && error_) {
      *error_ = what;
    }
    failed_ = true;
  }

  bool Bool(const Json& object, const char* key, bool fallback) {
    // Must come before the lookup, since operator[] on a const object requires the key to exist.
    // For a value that is not an object, contains() is false, so the fallback is returned.
    if (!object.contains(key)) {
      return fallback;
    }
    if (!object[key].is_boolean()) {
      Fail(std::string(key) + " must be a boolean");
      return fallback;
    }
    return object[key].get<bool>();
  }

  double Number(const Json& object, const char* key, double fallback) {
    if (!object.contains(key)) {
      return fallback;
    }
    // Integers pass as well, so "seconds": 2 reads as 2.0.
    if (!object[key].is_number()) {
      Fail(std::string(key) + " must be a number");
      return fallback;
    }
    return object[key].get<double>();
  }

  int64_t Integer(const Json& object, const char* key, int64_t fallback) {
    if (!object.contains(key)) {
      return fallback;
    }
    // A number written with a fraction is refused even if it is whole: 4800 passes, 4800.0 does
    // not.
    if (!object[key].is_number_integer()) {
      Fail(std::string(key) + " must be an integer");
      return fallback;
    }
    return object[key].get<int64_t>();
  }

  // Takes no fallback: a missing key and a wrong type both give an empty string, but only the
  // wrong type counts as a failure.
  std::string String(const Json& object, const char* key) {
    if (!object.contains(key)) {
      return std::string();
    }
    if (!object[key].is_string()) {
      Fail(std::string(key) + " must be a string");
      return std::string();
    }
    return object[key].get<std::string>();
  }

  const Json& Array(const Json& object, const char* key) {
    // The result is returned by reference, so the fallback has to outlive the call. It is
    // allocated once and deliberately never destroyed, which keeps it valid during program exit.
    static const Json* empty = new Json(Json::array());
    if (!object.contains(key)) {
      return *empty;
    }
    if (!object[key].is_array()) {
      Fail(std::string(key) + " must be an array");
      return *empty;
    }
    return object[key];
  }

  // Fields left out of an entry get defaults: {"final": true, "text": "hello"} becomes {0, true,
  // "hello"}. An entry that is not an object is skipped, with a failure recorded.
  std::vector<ScriptedResult> Results(const Json& object, const char* key) {
    std::vector<ScriptedResult> results;
    for (const Json& entry : Array(object, key)) {
      if (!entry.is_object()) {
        Fail(std::string(key) + " entries must be objects");
        continue;
      }
      results.push_back({Integer(entry, "after_frames", 0),
                         Bool(entry, "final", false), String(entry, "text")});
    }
    return results;
  }

  AnalyzerScript Analyzer(const Json& object) {
    static const std::map<std::string, Fault> kFaults = {
        {"best_format", Fault::kBestFormat},
        {"converter", Fault::kConverter},
        {"prepare", Fault::kPrepare},
        {"start", Fault::kStart},
        {"finalize", Fault::kFinalize},
        {"install_request", Fault::kInstallRequest}};
    AnalyzerScript analyzer;
    // Passing the field's own value as the fallback keeps the default that AnalyzerScript gives
    // it.
    analyzer.sample_rate = Number(object, "sample_rate", analyzer.sample_rate);
    for (const Json& fault : Array(object, "faults")) {
      // An entry that is not a string takes the same path as an unknown name; dump() can print
      // either one in the message.
      auto it = fault.is_string() ? kFaults.find(fault.get<std::string>())
                                  : kFaults.end();
      if (it == kFaults.end()) {
        Fail("unknown fault " + fault.dump());
        continue;
      }
      analyzer.faults.insert(it->second);
    }
    analyzer.results = Results(object, "results");
    analyzer.end_results = Results(object, "end_results");
    // Set only when the key is present, because 0 is a meaningful frame count and must not stand
    // for an absent key.
    if (object.contains("results_error_after_frames")) {
      analyzer.results_error_after_frames =
          Integer(object, "results_error_after_frames", 0);
    }
    analyzer.results_error_at_end = Bool(object, "results_error_at_end", false);
    for (const Json& call : Array(object, "failing_conversions")) {
      // The JSON library stores non-negative integers as unsigned, so -1, 2.5 and "2" are all
      // refused here.
      if (!call.is_number_unsigned()) {
        Fail("failing_conversions must hold positive integers");
        continue;
      }
      analyzer.failing_conversions.insert(call.get<uint64_t>());
    }
    analyzer.hold_prepare_fifo = String(object, "hold_prepare_fifo");
    return analyzer;
  }

  // Pairs and phrases both build their map keys here, so a language spelled in a longer form in
  // one list still matches its minimal form in the other.
  LanguagePair Pair(const Json& object) {
    return {
        foundation::Locale::Language(String(object, "from"))
            .minimalIdentifier(),
        foundation::Locale::Language(String(object, "to")).minimalIdentifier()};
  }

 private:
  std::string* error_;
  bool failed_ = false;
};

}  // namespace

void SetScript(Script script) {
  macos_internal::Environment::Get().SetScript(std::move(script));
}

std::optional<Script> ScriptFromJson(std::string_view json,
                                     std::string* error) {
  // With exceptions off, malformed text yields a discarded value. That is not an object, so syntax
  // errors and roots of another type end in the same message below.
  Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  Parser parser(error);
  if (!root.is_object()) {
    parser.Fail("the script must be a JSON object");
    return std::nullopt;
  }
  Script script;
  script.transcriber_available = parser.Bool(root, "available", true);
  // A missing clock and "continuous" both leave the script's default clock in place; another name
  // is a failure.
  std::string clock = parser.String(root, "clock");
  if (clock == "virtual") {
    script.clock = Script::Clock::kVirtual;
  } else if (!clock.empty() && clock != "continuous") {
    parser.Fail("clock must be \"virtual\" or \"continuous\"");
  }
  script.record_dir = parser.String(root, "record_dir");
  if (root.contains("locales")) {
    if (!root["locales"].is_object()) {
      parser.Fail("locales must be an object");
    } else {
      for (const auto& [id, entry] : root["locales"].items()) {
        if (!entry.is_object()) {
          parser.Fail("locale " + id + " must be an object");
          continue;
        }
        LocaleScript locale;
        locale.supported = parser.Bool(entry, "supported", false);
        locale.installed = parser.Bool(entry, "installed", false);
        if (entry.contains("install") && entry["install"].is_object()) {
          const Json& install = entry["install"];
          locale.install.seconds = parser.Number(install, "seconds", 0);
          // As with the analyzer's error position, 0 is a possible time, so the field is touched
          // only when the key exists.
          if (install.contains("fail_after_seconds")) {
            locale.install.fail_after_seconds =
                parser.Number(install, "fail_after_seconds", 0);
          }
        }
        if (entry.contains("analyzer") && entry["analyzer"].is_object()) {
          locale.analyzer = parser.Analyzer(entry["analyzer"]);
        }
        // Keys are normalised to BCP 47, so "en_US" and "en-US" name the same entry, and whichever
        // is read later replaces the other. GetRecord() normalises its argument the same way.
        script.locales[foundation::Locale(id).identifier(
            foundation::Locale::IdentifierType::kBCP47)] = std::move(locale);
      }
    }
  }
  if (root.contains("translation") && root["translation"].is_object()) {
    const Json& translation = root["translation"];
    for (const Json& pair : parser.Array(translation, "pairs")) {
      // A pair listed twice keeps the "installed" value of its last entry.
      script.translation_pairs[parser.Pair(pair)] =
          parser.Bool(pair, "installed", false);
    }
    for (const Json& phrase : parser.Array(translation, "phrases")) {
      // Phrases are looked up by language pair, then by source text: for es to en, "hola" maps to
      // {"hola", "hello", false}. Repeating a text within a pair replaces the earlier phrase.
      script.phrases[parser.Pair(phrase)][parser.String(phrase, "text")] = {
          parser.String(phrase, "text"), parser.String(phrase, "translated"),
          parser.Bool(phrase, "fails", false)};
    }
  }
  // Failures recorded anywhere above discard the whole script, so a caller never gets one in which
  // fallbacks replaced badly typed values that the parser reported.
  if (parser.failed()) {
    return std::nullopt;
  }
  return script;
}

Record GetRecord(const std::string& locale) {
  // Either identifier form works here, because the lookup uses the same BCP 47 form as the
  // script's locale keys.
  return macos_internal::Environment::Get().GetRecord(
      foundation::Locale(locale).identifier(
          foundation::Locale::IdentifierType::kBCP47));
}

void SetStepHook(StepHook hook) {
  macos_internal::Environment::Get().SetStepHook(std::move(hook));
}

bool WaitUntilIdle(std::chrono::milliseconds timeout) {
  return macos_internal::TaskPool::Get().WaitUntilIdle(timeout);
}

}  // namespace macos_testing
