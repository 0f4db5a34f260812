/*
 * Checks encoding, greedy decoding and detokenizing against small fixture models opened through a
 * real engine. Most tests share a fixture class that copies three directions and loads a model on
 * request; Translate chains the three functions the way a caller would. The failure test builds
 * its own damaged directory, and the detokenizer test fills in a model by hand without any engine.
 */
#include "components/welm_captions/translation_decoding.h"

#include <memory>
#include <string>
#include <vector>

#include "components/welm_captions/test/translation_test_util.h"
#include "components/welm_captions/translation_engine.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::Piece;
using test::ScopedTranslationModelsDir;

// Separates the words by single spaces, with none at the ends, so the result can serve both as
// input and as expected output.
std::string Repeat(const std::string& word, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += (i ? " " : "") + word;
  }
  return text;
}

class TranslationDecodingTest : public testing::Test {
 protected:
  TranslationDecodingTest()
      : models_({"it2_indic_en", "it2_en_indic", "opus_es_en"}),
        engine_(models_.CreateEngine()) {}

  // The reference points into `engine_`, which keeps a loaded model, so it stays valid for the
  // whole test.
  const TranslationModel& Model(int step) {
    const TranslationModel* model = engine_->GetModel(step);
    EXPECT_TRUE(model);
    return *model;
  }

  // The translation of `text` with step 0, or "<none>".
  std::string Translate(const std::string& text) {
    const TranslationModel& model = Model(0);
    std::optional<std::vector<int64_t>> ids =
        GreedyDecode(model, EncodeSource(model, "hin_Deva", "eng_Latn", text));
    return ids ? DetokenizeTarget(model, *ids) : "<none>";
  }

  // Declared before `engine_` because the engine is created from it; members are also destroyed in
  // reverse, so the directory outlives the engine.
  ScopedTranslationModelsDir models_;
  std::unique_ptr<TranslationEngine> engine_;
};

TEST_F(TranslationDecodingTest, EncodesTagsPiecesAndEndId) {
  const TranslationModel& model = Model(0);
  // Six ids in all: two tags, three words and the end id. The middle word is not in the vocabulary
  // and takes the unknown id while keeping its place.
  EXPECT_EQ(EncodeSource(model, "hin_Deva", "eng_Latn", "नमस्ते xyz दुनिया"),
            (std::vector<int64_t>{
                model.SourceId("hin_Deva"), model.SourceId("eng_Latn"),
                model.SourceId(Piece("नमस्ते")), model.source_unknown_id,
                model.SourceId(Piece("दुनिया")), model.source_end_id}));
  EXPECT_NE(model.SourceId(Piece("नमस्ते")), model.source_unknown_id);
  // An unknown tag is just an unknown piece.
  EXPECT_EQ(EncodeSource(model, "", "eng_Latn", "")[0],
            model.source_unknown_id);
}

TEST_F(TranslationDecodingTest, KeepsAtMost255IdsBeforeTheEndId) {
  const TranslationModel& tagged = Model(0);
  // The two tags use up part of the 255, so 253 of the 300 words remain and index 254 is still a
  // word.
  std::vector<int64_t> ids =
      EncodeSource(tagged, "hin_Deva", "eng_Latn", Repeat("नमस्ते", 300));
  ASSERT_EQ(ids.size(), 256u);
  EXPECT_EQ(ids[0], tagged.SourceId("hin_Deva"));
  EXPECT_EQ(ids[1], tagged.SourceId("eng_Latn"));
  EXPECT_EQ(ids[254], tagged.SourceId(Piece("नमस्ते")));
  EXPECT_EQ(ids[255], tagged.source_end_id);

  // Without language tags the tags are ignored.
  const TranslationModel& untagged = Model(2);
  // With no tags in front, all 255 places go to words, and the first id is already a word.
  ids = EncodeSource(untagged, "spa_Latn", "eng_Latn", Repeat("hola", 300));
  ASSERT_EQ(ids.size(), 256u);
  EXPECT_EQ(ids[0], untagged.SourceId(Piece("hola")));
  EXPECT_EQ(ids[255], untagged.source_end_id);
  EXPECT_EQ(EncodeSource(untagged, "a", "b", "hola"),
            (std::vector<int64_t>{untagged.SourceId(Piece("hola")),
                                  untagged.source_end_id}));
}

TEST_F(TranslationDecodingTest, DecodesGreedilyWithGrowingCaches) {
  // The fixture decoder picks each word by the step and the cache length
  // together, so a cache that is not fed back gives other words.
  EXPECT_EQ(Translate("नमस्ते दुनिया दोस्त"), "hello world friend");
  EXPECT_EQ(Translate("दुनिया , नमस्ते ।"), "world , hello .");
  // Pieces unknown to the vocabulary decode to "<unk>", which is skipped; so
  // is "<pad>".
  EXPECT_EQ(Translate("xyz नमस्ते पैड दुनिया"), "hello world");
  // The first run already chooses the end id.
  EXPECT_EQ(Translate(""), "");
}

TEST_F(TranslationDecodingTest, TiesGoToTheLowerIndexAndNaNNeverWins) {
  // Equal greatest logits must resolve to the lower index, so that the result does not depend on
  // chance.
  EXPECT_EQ(Translate("टाई"), "alpha");
  // Here a NaN among the logits has to be passed over in favour of a real value.
  EXPECT_EQ(Translate("नान"), "beta");
}

TEST_F(TranslationDecodingTest, DropsATranslationWithoutEndIdWithin128Runs) {
  // 127 words and the end id use exactly the 128 runs allowed; with 128 words the end id would
  // need a 129th run, and the whole translation is dropped.
  EXPECT_EQ(Translate(Repeat("नमस्ते", 127)), Repeat("hello", 127));
  EXPECT_EQ(Translate(Repeat("नमस्ते", 128)), "<none>");
}

TEST(TranslationDecodingFailureTest, FailedDecoderRunGivesNone) {
  ScopedTranslationModelsDir models({"it2_indic_en"});
  // A graph with other input names: the session opens, every run fails.
  models.Write("it2_indic_en", "decoder_step.int8.onnx",
               models.Read("it2_indic_en", "encoder.int8.onnx"));
  // The engine and the model still load, since opening a session does not compare input names; the
  // mismatch shows when GreedyDecode runs the decoder.
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  const TranslationModel* model = engine->GetModel(0);
  ASSERT_TRUE(model);
  EXPECT_EQ(GreedyDecode(*model,
                         EncodeSource(*model, "hin_Deva", "eng_Latn", "नमस्ते")),
            std::nullopt);
}

TEST(DetokenizeTargetTest, JoinsWordPiecesAndSkipsSpecials) {
  // DetokenizeTarget reads nothing but the target table, so the other fields can keep their
  // defaults.
  TranslationModel model;
  model.target_table = {
      "<s>",        "<pad>", "</s>", "<unk>",          Piece("hello"),
      Piece("wor"), "ld",    "",     Piece(",") + "\t"};
  // Ids 4, 5 and 6 supply the text. The others are special tokens, the empty entry 7, and -1 and
  // 9, which lie outside the nine-entry table.
  EXPECT_EQ(DetokenizeTarget(model, {4, 2, 5, 1, 6, -1, 7, 9, 0, 3}),
            "hello world");
  // The trim removes the tab as well as the space made from the word marker.
  EXPECT_EQ(DetokenizeTarget(model, {8}), ",");
  EXPECT_EQ(DetokenizeTarget(model, {}), "");
}

}  // namespace
}  // namespace welm_captions
