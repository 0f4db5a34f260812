#include "chrome/browser/welm_captions/apple_speech_library_test_script.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "gtest/gtest.h"

namespace welm_captions {

namespace {

// What this "machine" has. The frameworks of a loaded library read it at the
// library's first call.
constexpr char kScript[] = R"({
  "available": true,
  "clock": "virtual",
  "locales": {
    "en-US": {"supported": true, "installed": true, "analyzer": {
      "results": [{"after_frames": 0, "final": false, "text": "hel"}],
      "end_results": [{"final": true, "text": "hello"}]}},
    "es-US": {"supported": true, "install": {"seconds": 2.0}, "analyzer": {
      "results": [{"after_frames": 0, "final": true, "text": "hola"}]}},
    "fr-FR": {"supported": true, "install": {"seconds": 2.0, "fail_after_seconds": 1.0}},
    "pt-BR": {"supported": true, "installed": true,
              "analyzer": {"results_error_after_frames": 1600}},
    "de-DE": {"supported": true, "installed": true, "analyzer": {"faults": ["prepare"]}}
  },
  "translation": {
    "pairs": [{"from": "es", "to": "en", "installed": true},
              {"from": "fr", "to": "en", "installed": false}],
    "phrases": [{"from": "es", "to": "en", "text": "hola", "translated": "hello"},
                {"from": "es", "to": "en", "text": "roto", "fails": true}]
  }
})";

std::vector<std::string>& ScriptDirectories() {
  static auto* directories = new std::vector<std::string>();
  return *directories;
}

// The scripts' directories go once every test has run.
class ScriptEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    for (const std::string& directory : ScriptDirectories()) {
      std::filesystem::remove_all(directory);
    }
    ScriptDirectories().clear();
  }
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ScriptEnvironment());

}  // namespace

const AppleSpeechLibrary* RealAppleSpeechLibraryForTesting() {
  char dir[] = "/tmp/welm_apple_bridge_XXXXXX";
  if (!mkdtemp(dir)) {
    ADD_FAILURE() << "mkdtemp";
    return nullptr;
  }
  ScriptDirectories().push_back(dir);
  const std::string script = std::string(dir) + "/script.json";
  std::ofstream(script) << kScript;
  EXPECT_EQ(setenv("WELM_MACOS_FRAMEWORKS_SCRIPT", script.c_str(), 1), 0);
  // A copy is loaded as a library of its own, with frameworks that know
  // nothing of earlier tests; once loaded, its file is not needed.
  const std::string copy = std::string(dir) + "/libwelm_apple_speech.so";
  std::filesystem::copy_file(WELM_APPLE_SPEECH_LIBRARY, copy);
  // Like the browser's table, a loaded library is never unloaded: its threads
  // may still call back. It stays reachable for the leak checker.
  static auto* libraries =
      new std::vector<std::unique_ptr<AppleSpeechLibrary>>();
  libraries->push_back(AppleSpeechLibrary::Load(base::FilePath(copy)));
  std::filesystem::remove(copy);
  return libraries->back().get();
}

}  // namespace welm_captions
