// Test support of the recognition engine: fixture paths, temporary model
// directories, raw audio and a capture of log lines.
#ifndef COMPONENTS_WELM_CAPTIONS_TEST_CAPTIONS_TEST_UTIL_H_
#define COMPONENTS_WELM_CAPTIONS_TEST_CAPTIONS_TEST_UTIL_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

namespace welm_captions::test {

base::FilePath FixtureModelsDir();
base::FilePath FixtureTestModelsDir();
base::FilePath FixtureSpeechDir();
base::FilePath OrtLibraryPath();
base::FilePath FakeOrtLibraryPath();
base::FilePath SileroVadModelPath();

std::vector<float> ReadFloats(const base::FilePath& path);
std::string ReadText(const base::FilePath& path);

// A models directory removed with its contents at destruction.
class ScopedModelsDir {
 public:
  ScopedModelsDir();
  ScopedModelsDir(const ScopedModelsDir&) = delete;
  ScopedModelsDir& operator=(const ScopedModelsDir&) = delete;
  ~ScopedModelsDir();

  const base::FilePath& path() const { return temp_dir_.GetPath(); }
  base::FilePath Join(const std::string& name) const;
  // Copies `names` from `directory` (the fixture models by default).
  void CopyFrom(const std::vector<std::string>& names,
                const base::FilePath& directory = FixtureModelsDir());
  void CopyAllFixtureModels();
  void Write(const std::string& name, const std::string& text);

 private:
  base::ScopedTempDir temp_dir_;
};

// Collects log lines of at least `severity` while alive, and keeps them off
// stderr.
class ScopedLogCapture {
 public:
  explicit ScopedLogCapture(int min_severity = 1);
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  ~ScopedLogCapture();

  const std::vector<std::string>& lines() const { return lines_; }
  int CountContaining(const std::string& text) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace welm_captions::test

#endif  // COMPONENTS_WELM_CAPTIONS_TEST_CAPTIONS_TEST_UTIL_H_
