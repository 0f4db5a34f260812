#include "chrome/browser/welm_captions/apple_speech_library_test_script.h"

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "gtest/gtest.h"

namespace welm_captions {

namespace {

// What this "machine" has. The frameworks read it once per process, at the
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

class ScriptEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    char dir[] = "/tmp/welm_apple_bridge_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/script.json";
    std::ofstream(path) << kScript;
    ASSERT_EQ(setenv("WELM_MACOS_FRAMEWORKS_SCRIPT", path.c_str(), 1), 0);
  }
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ScriptEnvironment());

}  // namespace

const AppleSpeechLibrary* RealAppleSpeechLibraryForTesting() {
  static const AppleSpeechLibrary* const library =
      AppleSpeechLibrary::Load(base::FilePath(WELM_APPLE_SPEECH_LIBRARY))
          .release();
  return library;
}

}  // namespace welm_captions
