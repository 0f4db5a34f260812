// The on-device translation engine: the three translation directions, each a
// model directory under the caption models directory, loaded on first use and
// kept for the engine's life; the vocabulary readers; the language table; and
// the routing of a language pair onto directions. Owned by the page translator
// and used on its sequence, except that during a parallel run (see
// translation_pipelines.h) its worker threads look loaded models up at once.
#ifndef COMPONENTS_WELM_CAPTIONS_TRANSLATION_ENGINE_H_
#define COMPONENTS_WELM_CAPTIONS_TRANSLATION_ENGINE_H_

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/sequence_checker.h"
#include "base/values.h"

namespace sentencepiece {
class SentencePieceProcessor;
}

namespace welm_captions {

class ModelPackReader;
class OrtRuntime;
class OrtSession;

// Translation directions ("steps").
inline constexpr int kStepIndicToEnglish = 0;
inline constexpr int kStepEnglishToIndic = 1;
inline constexpr int kStepSpanishToEnglish = 2;

// The model directory of a step, or null for an unknown step.
const char* ModelDirectoryForStep(int step);

inline constexpr char kEnglishTag[] = "eng_Latn";

// One row of the IndicTrans2 language table.
struct IndicLanguage {
  const char* code;
  const char* tag;
  // First code point of the script's 128-point block; 0 when the script is not
  // converted.
  char16_t script_block;
};

// The row of `code` (exact match), or null.
const IndicLanguage* FindIndicLanguage(std::string_view code);

// The tag of a caption language index (0 Hindi, 1 Tamil, 2 Bengali).
const char* CaptionLanguageTag(int caption_language);

// Steps that translate `source` into `target` (language codes).
std::vector<int> DirectionsForPair(std::string_view source,
                                   std::string_view target);

// Steps that translate a caption in `source` into the caption translation
// target `target_index` (0 none, 1 "en", 2 "hi", 3 "ta", 4 "bn").
std::vector<int> DirectionsForCaption(std::string_view source,
                                      int target_index);

using Vocabulary = std::vector<std::pair<std::string, int32_t>>;

// How far a vocabulary's ids may run past its entry count.
inline constexpr int64_t kVocabularyIdSlack = 1024;

// (token text, id) pairs of a JSON vocabulary file of the reader's directory,
// in file order; none when it is missing, is not an object of integers, or
// names an id of kVocabularyIdSlack or more past its entry count.
std::optional<Vocabulary> ReadVocabulary(ModelPackReader& reader,
                                         const std::string& file_name);

// The JSON object of a file of the reader's directory; none when it is missing
// or not an object.
std::optional<base::Value::Dict> ReadJsonDict(ModelPackReader& reader,
                                              const std::string& file_name);

// One loaded direction. Read-only once loaded; safe to use from several
// threads at once.
struct TranslationModel {
  TranslationModel();
  TranslationModel(const TranslationModel&) = delete;
  TranslationModel& operator=(const TranslationModel&) = delete;
  ~TranslationModel();

  // The id of `piece` in the source vocabulary, or the unknown id.
  int64_t SourceId(std::string_view piece) const;

  std::unique_ptr<OrtSession> encoder;
  std::unique_ptr<OrtSession> decoder_step;
  std::unique_ptr<sentencepiece::SentencePieceProcessor> source_tokenizer;
  // Sorted by token text (byte-wise), one entry per text.
  Vocabulary source_vocabulary;
  // Token text by id; empty where the target vocabulary names no token.
  std::vector<std::string> target_table;
  int64_t decoder_layers = 0;
  int64_t attention_heads = 0;
  int64_t head_size = 0;
  int64_t decoder_start_id = 0;
  int64_t end_id = 0;
  int64_t source_unknown_id = 0;
  int64_t source_end_id = 0;
  bool language_tags = true;
};

// Fills the decoder settings and language tags of `model` from the object of
// "config.json"; false when a required key is missing or unusable.
bool ReadModelSettings(const base::Value::Dict& config,
                       TranslationModel& model);

// Fills the source vocabulary, target table and source special ids of `model`;
// false on a negative target id or when "<unk>" or "</s>" is not a source
// token.
bool BuildVocabularies(Vocabulary source,
                       Vocabulary target,
                       TranslationModel& model);

class TranslationEngine {
 public:
  // None when the runtime cannot be loaded. Nothing is read from the model
  // directories here.
  static std::unique_ptr<TranslationEngine> Create(
      const base::FilePath& models_directory,
      const base::FilePath& runtime_library_path,
      int intra_op_threads);

  TranslationEngine(const TranslationEngine&) = delete;
  TranslationEngine& operator=(const TranslationEngine&) = delete;
  // Drops the models, then the readers, then the runtime.
  ~TranslationEngine();

  // The model of `step`, loaded on first use; none when it cannot be loaded,
  // and while a parallel run is in progress for a step not loaded before it.
  const TranslationModel* GetModel(int step);

  // Held by a parallel run from before its workers start until they have all
  // been joined; while set, GetModel only looks loaded models up.
  void set_parallel_run_in_progress(bool in_progress);
  bool parallel_run_in_progress() const {
    return parallel_run_in_progress_.load();
  }

  // Counts the worker threads parallel runs have started, for tests.
  void OnParallelWorkersStarted(int count) { workers_started_ += count; }
  int workers_started_for_testing() const { return workers_started_; }

 private:
  TranslationEngine(std::unique_ptr<OrtRuntime> runtime,
                    std::map<int, std::unique_ptr<ModelPackReader>> readers,
                    int intra_op_threads);

  std::unique_ptr<TranslationModel> LoadModel(ModelPackReader& reader);

  // Declared in the order opposite to their destruction.
  const std::unique_ptr<OrtRuntime> runtime_;
  std::map<int, std::unique_ptr<ModelPackReader>> readers_;
  std::map<int, std::unique_ptr<TranslationModel>> models_;
  const int intra_op_threads_;
  std::atomic<bool> parallel_run_in_progress_{false};
  int workers_started_ = 0;

  // Loading and the parallel-run flag belong to the owner's sequence; during a
  // parallel run other threads only look models up.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_TRANSLATION_ENGINE_H_
