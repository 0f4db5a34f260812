/*
 * Checks how language pairs become lists of translation steps, how vocabulary and JSON files are
 * read, and how the engine loads and keeps models. The reader tests write small JSON files into a
 * temporary directory and read them back, while the engine tests build a model directory, alter
 * its files and then ask for a step with GetModel. Captured log lines are part of the evidence:
 * they show which stage refused a file, or that a step was not loaded at all. Each test sets up
 * its own directories and engine, so the tests can run in any order. The last test feeds the
 * fixture files and mutations of them to the fuzz target's body.
 */
#include "components/welm_captions/translation_engine.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_log_capture.h"
#include "components/welm_captions/fuzz/translation_files_fuzzer_body.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/test/translation_test_util.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace welm_captions {
namespace {

using test::Piece;
using test::ScopedTranslationModelsDir;

// In step order: the tests load these directories as steps 0, 1 and 2, so a directory name and the
// number passed to GetModel must be kept in line.
constexpr char kIndicEn[] = "it2_indic_en";
constexpr char kEnIndic[] = "it2_en_indic";
constexpr char kEsEn[] = "opus_es_en";

// English is the pivot: "hi" to "ta" takes step 0 into English and then step 1 out of it, and "es"
// to "bn" takes 2, then 1. A pair with one unsupported end gets an empty route, not a partial one:
// "hi" to "fr" gives no steps although "hi" to "en" would give {0}. The same empty result also
// stands for equal languages.
TEST(DirectionsForPairTest, RoutesPairsThroughEnglish) {
  const struct {
    const char* source;
    const char* target;
    std::vector<int> steps;
  } kCases[] = {
      {"hi", "hi", {}},     {"hi", "ta", {0, 1}},   {"ur", "en", {0}},
      {"en", "sat", {1}},   {"en", "es", {}},       {"fr", "en", {}},
      {"es", "bn", {2, 1}}, {"es", "en", {2}},      {"en", "en", {}},
      {"hi", "fr", {}},     {"kok", "mni", {0, 1}}, {"", "en", {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DirectionsForPair(c.source, c.target), c.steps)
        << c.source << " -> " << c.target;
  }
}

// Targets are indexes here, not codes: "bn" with target 2 (Hindi) gives {0, 1}, and "es" with
// target 3 (Tamil) gives {2, 1}. Target 0 and a source equal to the target both give no steps. So
// does "mr" to Hindi, so an empty route does not mean that the text is already in the target
// language.
TEST(DirectionsForCaptionTest, RoutesCaptionTargets) {
  const struct {
    const char* source;
    int target;
    std::vector<int> steps;
  } kCases[] = {
      {"ta", 3, {}},    {"bn", 2, {0, 1}}, {"en", 1, {}}, {"es", 0, {}},
      {"hello", 1, {}}, {"hi", 1, {0}},    {"hi", 2, {}}, {"en", 4, {1}},
      {"es", 1, {2}},   {"es", 3, {2, 1}}, {"fr", 1, {}}, {"mr", 2, {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DirectionsForCaption(c.source, c.target), c.steps)
        << c.source << " target " << c.target;
  }
}

class ReadVocabularyTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // Each call overwrites the same file and opens a new reader on the directory, so cases cannot
  // see each other's contents. The write is checked with EXPECT_TRUE because gtest's ASSERT macros
  // cannot be used in a function that returns a value.
  std::optional<Vocabulary> Read(const std::string& contents) {
    EXPECT_TRUE(
        base::WriteFile(dir_.GetPath().Append("dict.SRC.json"), contents));
    ModelPackReader reader(dir_.GetPath());
    return ReadVocabulary(reader, "dict.SRC.json");
  }

  base::ScopedTempDir dir_;
};

TEST_F(ReadVocabularyTest, FastPathReadsObjectsOfInt32InFileOrder) {
  const struct {
    const char* json;
    Vocabulary expected;
  } kCases[] = {
      {" {\t\r\n} ", {}},
      {" { \"b\" : 1 ,\n\"a\":-2 }\n", {{"b", 1}, {"a", -2}}},
      {"{\"a\":1,\"a\":2}", {{"a", 1}, {"a", 2}}},
      {"{\"min\":-2147483648,\"zero\":-0}",
       {{"min", -2147483648}, {"zero", 0}}},
      {"{\"\\ud83d\\uDE00\":5}", {{"\xF0\x9F\x98\x80", 5}}},
      {"{\"\\\"\\\\\\/\\b\\f\\n\\r\\t\":1}", {{"\"\\/\b\f\n\r\t", 1}}},
      {"{\"\\u2581\\u0928\":7,\"\xE2\x96\x81x\":8}",
       {{"\xE2\x96\x81\xE0\xA4\xA8", 7}, {"\xE2\x96\x81x", 8}}},
  };
  for (const auto& c : kCases) {
    base::test::ScopedLogCapture log;
    EXPECT_EQ(Read(c.json), c.expected) << c.json;
    // The fallback parser could give the same pairs, so the result alone would not prove that the
    // fast path did the work; the absent warning does.
    EXPECT_EQ(log.Count("fast path declined"), 0u) << c.json;
  }
}

// Byte positions count from 0 and point at where parsing stopped. In {"a":1.0} the value starts at
// byte 5 and the dot is at byte 6, so 6 is reported; in {"a":"x"} no digit is read, so it is 5.
// Blanks are skipped first, which is why {"a" 1} reports byte 5 and not the space at 4. The
// fallback gives no vocabulary for these inputs either, including 1.0 and 1e3, which are valid
// JSON but not integers.
TEST_F(ReadVocabularyTest, DeclinedFastPathWarnsAndFallsBack) {
  const struct {
    const char* json;
    const char* reason;
    std::optional<Vocabulary> expected;
  } kCases[] = {
      {"{\"a\":1.0}", "value not an int32 at byte 6", std::nullopt},
      {"{\"a\":1e3}", "value not an int32 at byte 6", std::nullopt},
      {"{\"a\":\"x\"}", "value not an int32 at byte 5", std::nullopt},
      {"{\"a\":2147483648}", "value not an int32", std::nullopt},
      {"{\"a\":99999999999}", "value not an int32", std::nullopt},
      {"{\"a\":01}", "value not an int32", std::nullopt},
      {"{\"a\":-}", "value not an int32", std::nullopt},
      {"{\"\\udc00\":1}", "key", std::nullopt},
      {"{\"\\ud83d\":1}", "key", std::nullopt},
      {"{\"\\x\":1}", "key", std::nullopt},
      {"{\"a\tb\":1}", "key", std::nullopt},
      {"{a:1}", "key at byte 1", std::nullopt},
      {"{\"a\":1,}", "key", std::nullopt},
      {"{\"\xFF\":1}", "key not UTF-8", std::nullopt},
      {"{\"a\" 1}", "no colon at byte 5", std::nullopt},
      {"{\"a\":1 \"b\":2}", "no comma or brace at byte 7", std::nullopt},
      {"{\"a\":1", "no comma or brace at byte 6", std::nullopt},
      {"{\"a\":1} x", "text after the object at byte 8", std::nullopt},
      {"[1]", "not an object at byte 0", std::nullopt},
      {"  ", "not an object at byte 2", std::nullopt},
      {"{\"a\":1,\"b\":[2]}", "value not an int32", std::nullopt},
  };
  for (const auto& c : kCases) {
    base::test::ScopedLogCapture log;
    EXPECT_EQ(Read(c.json), c.expected) << c.json;
    // The search text stops after the reason, without the closing parenthesis, so a table row may
    // give only the start of it: "key" matches whatever detail follows.
    EXPECT_EQ(
        log.Count(std::string("dict.SRC.json fast path declined (") + c.reason),
        1u)
        << c.json;
    EXPECT_EQ(log.Count("), using base::JSONReader"), 1u) << c.json;
  }
}

// Ids size the tables built from a vocabulary, so they may run only a little
// past its entry count.
TEST_F(ReadVocabularyTest, IdsFarPastTheEntryCountAreRefused) {
  // Two entries allow ids up to 2 + 1024 - 1 = 1025; 1026 is the first one refused. The limit is
  // on the upper side only, so a lone -2147483648 still passes here.
  const int64_t last_allowed = 2 + kVocabularyIdSlack - 1;
  const struct {
    std::string json;
    bool accepted;
  } kCases[] = {
      {"{\"a\":0,\"b\":" + std::to_string(last_allowed) + "}", true},
      {"{\"a\":0,\"b\":" + std::to_string(last_allowed + 1) + "}", false},
      {"{\"zzbig\":2000000000}", false},
      {"{\"a\":1, \"a\":2147483647}\n", false},
      {"{\"a\":-2147483648}", true},
  };
  for (const auto& c : kCases) {
    base::test::ScopedLogCapture log;
    EXPECT_EQ(Read(c.json).has_value(), c.accepted) << c.json;
    // Read as int32 on the fast path, refused for the entry count only.
    EXPECT_EQ(log.Count("fast path declined"), 0u) << c.json;
  }
}

TEST_F(ReadVocabularyTest, MissingFileIsNoneWithoutLog) {
  base::test::ScopedLogCapture log;
  ModelPackReader reader(dir_.GetPath());
  // An absent file must stay silent, unlike a malformed one, which logs the fallback warning.
  EXPECT_EQ(ReadVocabulary(reader, "dict.TGT.json"), std::nullopt);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(ReadJsonDictTest, AcceptsOnlyObjects) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The reader is made before the files are written, so the test also relies on it finding files
  // that appear later.
  ModelPackReader reader(dir.GetPath());
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("list.json"), "[1]"));
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("bad.json"), "{"));
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("ok.json"), "{\"a\":[1]}"));
  EXPECT_FALSE(ReadJsonDict(reader, "list.json"));
  EXPECT_FALSE(ReadJsonDict(reader, "bad.json"));
  EXPECT_FALSE(ReadJsonDict(reader, "missing.json"));
  std::optional<base::Value::Dict> ok = ReadJsonDict(reader, "ok.json");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->FindList("a"));
}

// The model files are present but the runtime path names a library inside the model directory, so
// creation has to fail on the runtime alone.
TEST(TranslationEngineTest, CreateFailsWithoutRuntime) {
  ScopedTranslationModelsDir models({kIndicEn});
  EXPECT_FALSE(TranslationEngine::Create(
      models.path(), models.path().Append("libonnxruntime.so.1"), 1));
}

TEST(TranslationEngineTest, LoadsEachStepOnceAndKeepsIt) {
  ScopedTranslationModelsDir models({kIndicEn, kEnIndic, kEsEn});
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  ASSERT_TRUE(engine);
  const TranslationModel* indic_en = engine->GetModel(0);
  ASSERT_TRUE(indic_en);
  // Getting the same pointer again shows that the model was kept and not loaded a second time.
  // Callers may hold it for as long as the engine lives.
  EXPECT_EQ(engine->GetModel(0), indic_en);
  EXPECT_TRUE(indic_en->language_tags);
  EXPECT_EQ(indic_en->decoder_layers, 2);
  EXPECT_EQ(indic_en->attention_heads, 2);
  // The size of one head is the embedding width shared among the heads: 8 / 2 = 4 with the values
  // used in the configs of this file.
  EXPECT_EQ(indic_en->head_size, 4);
  EXPECT_EQ(indic_en->decoder_start_id, 2);
  EXPECT_EQ(indic_en->end_id, 2);
  EXPECT_EQ(indic_en->source_end_id, 2);
  EXPECT_EQ(indic_en->source_unknown_id, 3);
  EXPECT_EQ(indic_en->target_table[4], Piece("hello"));

  const TranslationModel* es_en = engine->GetModel(2);
  ASSERT_TRUE(es_en);
  EXPECT_FALSE(es_en->language_tags);
  EXPECT_NE(engine->GetModel(1), nullptr);
  // Step numbers outside 0 to 2 give null, on both sides of the range.
  EXPECT_EQ(engine->GetModel(3), nullptr);
  EXPECT_EQ(engine->GetModel(-1), nullptr);
}

// A failed load must not be remembered. The engine is created over an empty directory, the first
// GetModel fails with an error line, and once the directory has been moved into place the same
// engine loads the step.
TEST(TranslationEngineTest, MissingFilesAreLoggedAndRetriedLater) {
  ScopedTranslationModelsDir models({});
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  ASSERT_TRUE(engine);
  {
    base::test::ScopedLogCapture log;
    EXPECT_EQ(engine->GetModel(0), nullptr);
    EXPECT_TRUE(log.Contains(logging::LOGGING_ERROR,
                             "Welm translation: model files missing"));
  }
  // The pack arrives while the engine lives.
  ScopedTranslationModelsDir arrived({kIndicEn});
  ASSERT_TRUE(base::Move(arrived.path().Append(kIndicEn),
                         models.path().Append(kIndicEn)));
  EXPECT_NE(engine->GetModel(0), nullptr);
}

// The expected log tells the stages apart. Files that cannot be read or parsed, and ids far past
// the entry count, give "model files missing"; broken model graphs give "models not loaded".
// Settings and vocabularies that parse but cannot be used fail without such a line: {"a":1,"b":-1}
// is a readable vocabulary, yet a negative id cannot index the target table.
TEST(TranslationEngineTest, BrokenFilesFailTheStep) {
  const struct {
    const char* name;
    const char* file;
    const char* contents;  // Null: the file is removed.
    const char* log;       // Null: no "Welm translation" line.
  } kCases[] = {
      {"no config", "config.json", nullptr, "model files missing"},
      {"config not an object", "config.json", "[]", "model files missing"},
      {"no source vocabulary", "dict.SRC.json", nullptr, "model files missing"},
      {"no target vocabulary", "dict.TGT.json", nullptr, "model files missing"},
      {"double id", "dict.SRC.json", "{\"<unk>\":1.0,\"</s>\":2}",
       "model files missing"},
      {"string id", "dict.TGT.json", "{\"<unk>\":\"3\"}",
       "model files missing"},
      {"no sentencepiece", "model.SRC", nullptr, "model files missing"},
      {"bad sentencepiece", "model.SRC", "not a model proto",
       "model files missing"},
      {"layers missing", "config.json",
       "{\"decoder_attention_heads\":2,\"decoder_embed_dim\":8,"
       "\"decoder_start_token_id\":2,\"eos_token_id\":2}",
       nullptr},
      {"heads zero", "config.json",
       "{\"decoder_layers\":2,\"decoder_attention_heads\":0,"
       "\"decoder_embed_dim\":8,\"decoder_start_token_id\":2,"
       "\"eos_token_id\":2}",
       nullptr},
      {"eos not an integer", "config.json",
       "{\"decoder_layers\":2,\"decoder_attention_heads\":2,"
       "\"decoder_embed_dim\":8,\"decoder_start_token_id\":2,"
       "\"eos_token_id\":2.5}",
       nullptr},
      {"negative target id", "dict.TGT.json", "{\"a\":1,\"b\":-1}", nullptr},
      {"target id far past the entries", "dict.TGT.json",
       "{\"<unk>\":3,\"zzbig\":2000000000}", "model files missing"},
      {"source id far past the entries", "dict.SRC.json",
       "{\"<unk>\":3,\"</s>\":2,\"zzbig\":2147483647}", "model files missing"},
      {"no <unk>", "dict.SRC.json", "{\"</s>\":2}", nullptr},
      {"no </s>", "dict.SRC.json", "{\"<unk>\":3}", nullptr},
      {"bad encoder", "encoder.int8.onnx", "not onnx", "models not loaded"},
      {"no decoder", "decoder_step.int8.onnx", nullptr, "models not loaded"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps one case's damage from causing the next case's failure.
    ScopedTranslationModelsDir models({kIndicEn});
    if (c.contents) {
      models.Write(kIndicEn, c.file, c.contents);
    } else {
      models.Remove(kIndicEn, c.file);
    }
    std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
    ASSERT_TRUE(engine);
    // Capture starts after the engine is created, so only lines logged by GetModel count.
    base::test::ScopedLogCapture log;
    EXPECT_EQ(engine->GetModel(0), nullptr);
    if (c.log) {
      EXPECT_TRUE(log.Contains(logging::LOGGING_ERROR,
                               std::string("Welm translation: ") + c.log));
    } else {
      // "Welm translation: model" is the common start of both messages in the table, so this one
      // check rules out either of them.
      EXPECT_EQ(log.Count("Welm translation: model"), 0u);
    }
  }
}

// The fixture for this step has tags off, as the load test above shows. Replacing its config with
// one that does not mention them must therefore bring back the default, true.
TEST(TranslationEngineTest, ConfigWithoutLanguageTagsTurnsTagsOn) {
  ScopedTranslationModelsDir models({kEsEn});
  models.Write(kEsEn, "config.json",
               "{\"decoder_layers\":2,\"decoder_attention_heads\":2,"
               "\"decoder_embed_dim\":8,\"decoder_start_token_id\":2,"
               "\"eos_token_id\":2}");
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  const TranslationModel* model = engine->GetModel(2);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->language_tags);
}

// Repeats of a text are merged before the target table is filled, so "c" counts only with its
// later id 4, and its dropped id 7 does not lengthen the table. The largest id left is 5, giving
// six slots. Texts are then placed in sorted order, not file order: "b" comes first in the file
// but still overwrites "a" in slot 5.
TEST(TranslationEngineTest, DuplicateTextsKeepTheLaterEntry) {
  ScopedTranslationModelsDir models({kIndicEn});
  const std::string hello = Piece("hello");
  // Source: the second "x" wins. Target: "a" and "b" share id 5, and "b"
  // sorts last; id 6 is not named.
  models.Write(kIndicEn, "dict.SRC.json",
               "{\"<unk>\":3,\"</s>\":2,\"x\":9,\"x\":10}");
  models.Write(kIndicEn, "dict.TGT.json",
               "{\"b\":5,\"a\":5,\"c\":7,\"c\":4,\"" + hello + "\":0}");
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  const TranslationModel* model = engine->GetModel(0);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->SourceId("x"), 10);
  // A text that is not in the vocabulary gets the id of "<unk>", here 3.
  EXPECT_EQ(model->SourceId("y"), 3);
  EXPECT_EQ(model->source_vocabulary.size(), 3u);
  EXPECT_EQ(model->target_table,
            (std::vector<std::string>{hello, "", "", "", "c", "b"}));
}

// While the flag is set, GetModel must not load, because worker threads may be looking models up
// at that moment. Step 0 was loaded beforehand and is still found; step 1 was not, and gives null
// with a warning. A parallel run therefore has to load each model it needs before it raises the
// flag.
TEST(TranslationEngineTest, ParallelRunOnlyLooksModelsUp) {
  ScopedTranslationModelsDir models({kIndicEn, kEnIndic});
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  const TranslationModel* loaded = engine->GetModel(0);
  ASSERT_TRUE(loaded);
  engine->set_parallel_run_in_progress(true);
  {
    base::test::ScopedLogCapture log;
    EXPECT_EQ(engine->GetModel(0), loaded);
    EXPECT_EQ(engine->GetModel(1), nullptr);
    EXPECT_TRUE(log.Contains(
        logging::LOGGING_WARNING,
        "welm-page: a parallel run needed a model it had not loaded "
        "(direction 1); the batch keeps its originals"));
    // Step 1's files are in place, so this line would only appear if a load had been tried and had
    // failed.
    EXPECT_FALSE(log.Contains("model files missing"));
  }
  engine->set_parallel_run_in_progress(false);
  // The refusal lasts only as long as the flag: the same request now loads the model.
  EXPECT_NE(engine->GetModel(1), nullptr);
}

// The fuzz target's body over the fixture files, a huge id that once sized the
// target table by itself, and mutations of them.
TEST(TranslationFilesFuzzBodyTest, AcceptsTheFixturesAndSurvivesMutations) {
  auto run = [](char selector, const std::string& file) {
    // The first byte selects the parser: 1 for the config, 0 for a vocabulary. Selector 0 is a NUL
    // byte, so the input is passed on by pointer and size and never as a C string.
    const std::string input = selector + file;
    return TranslationFilesFuzzOneInput(
        reinterpret_cast<const uint8_t*>(input.data()), input.size());
  };
  std::string config, source, target;
  const base::FilePath dir = test::TranslationModelsDir().Append(kIndicEn);
  ASSERT_TRUE(base::ReadFileToString(dir.Append("config.json"), &config));
  ASSERT_TRUE(base::ReadFileToString(dir.Append("dict.SRC.json"), &source));
  ASSERT_TRUE(base::ReadFileToString(dir.Append("dict.TGT.json"), &target));
  ASSERT_TRUE(run(1, config));
  ASSERT_TRUE(run(0, source));
  ASSERT_TRUE(run(0, target));
  // Two entries allow ids up to 1025, so this file is refused before its id can size a table.
  EXPECT_FALSE(run(0, "{\"<unk>\":0,\"zzbig\":2000000000}"));
  const struct {
    char selector;
    // The rows refer to the strings read above instead of copying them, so those must stay alive
    // and unchanged during the loop.
    const std::string& seed;
  } kSeeds[] = {{1, config}, {0, source}, {0, target}};
  uint32_t random_seed = 1;
  for (const auto& seed : kSeeds) {
    for (const std::string& input :
         welm::test::MutationsOf(seed.seed, 600, random_seed++)) {
      // The result is ignored on purpose: a mutated file may be accepted or refused, and only a
      // crash or a failed check inside the body counts. Each fixture gets its own fixed seed, 1 to
      // 3.
      run(seed.selector, input);
    }
  }
}

}  // namespace
}  // namespace welm_captions
