/*
 * Builds temporary copies of the translation fixtures so that a test can damage or replace single
 * files without touching the originals. The constructor copies a fixed set of files for each
 * requested direction, Write, Remove and Read then work on those copies, and CreateEngine opens an
 * engine on the result. A failed file operation ends the test run through CHECK.
 */
#include "components/welm_captions/test/translation_test_util.h"

#include "base/check.h"
#include "base/files/file_util.h"
#include "components/welm_captions/translation_engine.h"

namespace welm_captions::test {

namespace {

// These are the names TranslationEngine::LoadModel reads; a file it newly needs must be added here
// too, or copied directions stop loading.
constexpr const char* kFiles[] = {
    "config.json", "dict.SRC.json",     "dict.TGT.json",
    "model.SRC",   "encoder.int8.onnx", "decoder_step.int8.onnx"};

}  // namespace

base::FilePath TranslationModelsDir() {
  return base::FilePath(WELM_TRANSLATION_MODELS_DIR);
}

base::FilePath TranslationOrtLibraryPath() {
  return base::FilePath(WELM_ORT_LIBRARY_PATH);
}

std::string Piece(const std::string& word) {
  // U+2581 marks the start of a word, and DetokenizeTarget turns it back into a space.
  return "\u2581" + word;
}

ScopedTranslationModelsDir::ScopedTranslationModelsDir(
    const std::vector<std::string>& directions) {
  CHECK(temp_dir_.CreateUniqueTempDir());
  for (const std::string& direction : directions) {
    CHECK(base::CreateDirectory(path().Append(direction)));
    for (const char* file : kFiles) {
      CHECK(
          base::CopyFile(TranslationModelsDir().Append(direction).Append(file),
                         path().Append(direction).Append(file)));
    }
  }
}

ScopedTranslationModelsDir::~ScopedTranslationModelsDir() = default;

void ScopedTranslationModelsDir::Write(const std::string& direction,
                                       const std::string& file,
                                       const std::string& contents) {
  // Creating the directory first lets a test write into a direction that the constructor did not
  // copy.
  CHECK(base::CreateDirectory(path().Append(direction)));
  CHECK(base::WriteFile(path().Append(direction).Append(file), contents));
}

void ScopedTranslationModelsDir::Remove(const std::string& direction,
                                        const std::string& file) {
  CHECK(base::DeleteFile(path().Append(direction).Append(file)));
}

std::string ScopedTranslationModelsDir::Read(const std::string& direction,
                                             const std::string& file) {
  std::string contents;
  CHECK(
      base::ReadFileToString(path().Append(direction).Append(file), &contents));
  return contents;
}

std::unique_ptr<TranslationEngine> ScopedTranslationModelsDir::CreateEngine()
    const {
  // The engine reads a direction's files when GetModel first asks for it, so changes to them
  // belong before that call. The last argument asks for one intra-op thread.
  return TranslationEngine::Create(path(), TranslationOrtLibraryPath(), 1);
}

}  // namespace welm_captions::test
