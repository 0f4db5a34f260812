// Test support of the translation engine: fixture paths and temporary models
// directories assembled from the fixture directions.
#ifndef COMPONENTS_WELM_CAPTIONS_TEST_TRANSLATION_TEST_UTIL_H_
#define COMPONENTS_WELM_CAPTIONS_TEST_TRANSLATION_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

namespace welm_captions {
class TranslationEngine;
}

namespace welm_captions::test {

// The generated models directory holding all three directions.
base::FilePath TranslationModelsDir();
base::FilePath TranslationOrtLibraryPath();

// Word pieces as the fixture's SentencePiece models write them.
std::string Piece(const std::string& word);

// A models directory removed with its contents at destruction.
class ScopedTranslationModelsDir {
 public:
  // Copies the fixture directions named (by model directory).
  explicit ScopedTranslationModelsDir(
      const std::vector<std::string>& directions);
  ScopedTranslationModelsDir(const ScopedTranslationModelsDir&) = delete;
  ScopedTranslationModelsDir& operator=(const ScopedTranslationModelsDir&) =
      delete;
  ~ScopedTranslationModelsDir();

  const base::FilePath& path() const { return temp_dir_.GetPath(); }
  // Overwrites (or adds) `file` of `direction`.
  void Write(const std::string& direction,
             const std::string& file,
             const std::string& contents);
  void Remove(const std::string& direction, const std::string& file);
  std::string Read(const std::string& direction, const std::string& file);

  std::unique_ptr<TranslationEngine> CreateEngine() const;

 private:
  base::ScopedTempDir temp_dir_;
};

}  // namespace welm_captions::test

#endif  // COMPONENTS_WELM_CAPTIONS_TEST_TRANSLATION_TEST_UTIL_H_
