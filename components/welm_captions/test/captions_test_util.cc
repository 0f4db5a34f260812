/*
 * Gives recognition tests their files and their view of the log. Compile-time macros supply the
 * fixture and library paths, and ScopedModelsDir assembles a throwaway models directory out of
 * copied fixtures and text written by the test. File operations are wrapped in CHECK, so a missing
 * fixture ends the test run at once instead of surfacing later as a confusing model failure.
 * ScopedLogCapture holds the process's log handler from its construction to its destruction.
 */
#include "components/welm_captions/test/captions_test_util.h"

#include <cstring>

#include "base/check.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace welm_captions::test {

base::FilePath FixtureModelsDir() {
  return base::FilePath(WELM_CAPTIONS_FIXTURES_DIR).Append("models");
}
base::FilePath FixtureTestModelsDir() {
  return base::FilePath(WELM_CAPTIONS_FIXTURES_DIR).Append("test_models");
}
base::FilePath FixtureSpeechDir() {
  return base::FilePath(WELM_CAPTIONS_FIXTURES_DIR).Append("speech");
}
base::FilePath OrtLibraryPath() {
  return base::FilePath(WELM_ORT_LIBRARY_PATH);
}
base::FilePath FakeOrtLibraryPath() {
  return base::FilePath(WELM_FAKE_ORT_LIBRARY_PATH);
}
base::FilePath SileroVadModelPath() {
  return base::FilePath(WELM_SILERO_VAD_MODEL_PATH);
}

std::vector<float> ReadFloats(const base::FilePath& path) {
  const std::string bytes = ReadText(path);
  // The division drops trailing bytes that do not fill a float: a 10-byte file gives 2 values. The
  // bytes are taken in the machine's own byte order.
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

std::string ReadText(const base::FilePath& path) {
  std::string text;
  CHECK(base::ReadFileToString(path, &text)) << path.value();
  return text;
}

ScopedModelsDir::ScopedModelsDir() {
  CHECK(temp_dir_.CreateUniqueTempDir());
}

ScopedModelsDir::~ScopedModelsDir() = default;

base::FilePath ScopedModelsDir::Join(const std::string& name) const {
  return path().Append(name);
}

void ScopedModelsDir::CopyFrom(const std::vector<std::string>& names,
                               const base::FilePath& directory) {
  for (const std::string& name : names) {
    CHECK(base::CopyFile(directory.Append(name), Join(name))) << name;
  }
}

void ScopedModelsDir::CopyAllFixtureModels() {
  base::FileEnumerator files(FixtureModelsDir(), /*recursive=*/false,
                             base::FileEnumerator::FILES);
  // Next() signals the end with an empty path, which stops the loop.
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    CopyFrom({file.BaseName().value()});
  }
}

void ScopedModelsDir::Write(const std::string& name, const std::string& text) {
  CHECK(base::WriteFile(Join(name), text)) << name;
}

ScopedLogCapture::ScopedLogCapture(int min_severity) {
  // The handler captures `this`, so the object must stay at its address while it is registered;
  // the deleted copy operations help to keep that true.
  logging::SetLogMessageHandler(
      [this, min_severity](int severity, const std::string& message) {
        if (severity >= min_severity) {
          lines_.push_back(message);
        }
        // True marks the message as handled, also for lines below the threshold that were not
        // stored.
        return true;
      });
}

ScopedLogCapture::~ScopedLogCapture() {
  // Clears the handler instead of restoring an earlier one, so two captures must not overlap.
  logging::SetLogMessageHandler(nullptr);
}

int ScopedLogCapture::CountContaining(const std::string& text) const {
  int count = 0;
  for (const std::string& line : lines_) {
    // Adds 1 per matching line, however often the text occurs within it.
    count += line.find(text) != std::string::npos;
  }
  return count;
}

}  // namespace welm_captions::test
