/*
 * Runs one fuzz input through either the settings reader or the vocabulary readers of a
 * translation model, then checks what they accepted. The bytes after the first become a file in an
 * in-memory reader, and the parsed result fills a local model. A broken limit fails a CHECK, which
 * ends the process so that the fuzzer records the input.
 */
#include "components/welm_captions/fuzz/translation_files_fuzzer_body.h"

#include <optional>
#include <string>

#include "base/check.h"
#include "components/welm_captions/fuzz/fuzz_model_pack_reader.h"
#include "components/welm_captions/translation_engine.h"

namespace welm_captions {

bool TranslationFilesFuzzOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return false;
  }
  const bool config = data[0] & 1;
  const std::string file_name = config ? "config.json" : "dict.TGT.json";
  FuzzModelPackReader reader;
  reader.Set(file_name,
             std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  TranslationModel model;
  if (config) {
    std::optional<base::Value::Dict> dict = ReadJsonDict(reader, file_name);
    if (!dict || !ReadModelSettings(*dict, model)) {
      return false;
    }
    CHECK_GE(model.attention_heads, 1);
    return true;
  }
  std::optional<Vocabulary> vocabulary = ReadVocabulary(reader, file_name);
  if (!vocabulary) {
    return false;
  }
  // Counted before the vocabulary is moved from, because the size limits after the build are
  // relative to it.
  const size_t entries = vocabulary->size();
  for (const auto& [text, id] : *vocabulary) {
    CHECK_LT(id, static_cast<int64_t>(entries) + kVocabularyIdSlack);
  }
  Vocabulary source = *vocabulary;
  const bool built =
      BuildVocabularies(std::move(source), std::move(*vocabulary), model);
  // These limits are checked even when the build reports failure, so a partly filled model must
  // respect them too.
  CHECK_LE(model.source_vocabulary.size(), entries);
  CHECK_LE(model.target_table.size(), entries + kVocabularyIdSlack);
  if (built) {
    CHECK_EQ(model.SourceId("<unk>"), model.source_unknown_id);
  }
  return true;
}

}  // namespace welm_captions
