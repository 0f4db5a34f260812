/*
 * Tests greedy decoding on hand-made rows, then whole engines built from the fixture models or
 * from altered copies of them. The fixture class loads the runtime and parses the vocabulary and
 * masks once per test, so a test can derive a changed pack and write it to its own scratch
 * directory. Recognition runs on seeded noise, so the checks look at which script the text is in,
 * not at particular words.
 */
#include "components/welm_captions/ctc_speech_engine.h"

#include <random>

#include <nlohmann/json.hpp>
#include "base/files/file_util.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedLogCapture;
using test::ScopedModelsDir;

// The two lists are parallel: tokens[k] belongs to ids[k].
CtcSpeechEngine::Language MakeLanguage(std::vector<int32_t> ids,
                                       std::vector<std::string> tokens) {
  CtcSpeechEngine::Language language;
  language.allowed_ids = std::move(ids);
  language.tokens = std::move(tokens);
  return language;
}

// Rows of log-probabilities over a joint width of 6, where the language may
// emit ids 1, 2, 4, 5 (local 0..3) and local index 1 (joint id 2) is the blank.
std::string Decode(const std::vector<std::vector<float>>& rows) {
  static const CtcSpeechEngine::Language language =
      MakeLanguage({1, 2, 4, 5}, {"\u2581a", "<b>", "b", "\u2581c"});
  // Rows are laid end to end as the decoder's output would be, so each must hold exactly 6 values.
  std::vector<float> flat;
  for (const std::vector<float>& row : rows) {
    flat.insert(flat.end(), row.begin(), row.end());
  }
  return CtcGreedyDecode(flat.data(), rows.size(), 6, language, /*blank=*/1);
}

TEST(CtcGreedyDecodeTest, Cases) {
  // Joint ids:            0     1(a)  2(blk) 3     4(b)  5(c)
  const std::vector<float> a = {9.0f, 1.0f, 0.0f, 9.0f, 0.0f, 0.0f};
  const std::vector<float> blank = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  const std::vector<float> b = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
  const std::vector<float> c = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  // Ties go to the earlier allowed id: "b" here, and "a" when all values are equal.
  const std::vector<float> tie_b_c = {0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f};
  const std::vector<float> tie_all = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  struct Case {
    std::vector<std::vector<float>> rows;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{blank, blank}, ""},
      {{a, a, b}, "ab"},
      {{a, blank, a}, "a a"},
      {{b, b, blank, b}, "bb"},
      {{a, c}, "a c"},
      {{tie_b_c}, "b"},
      {{tie_all}, "a"},
  };
  for (const Case& test_case : cases) {
    EXPECT_EQ(Decode(test_case.rows), test_case.text)
        << test_case.rows.size() << " rows";
  }
}

// An allowed id past the decoder's output width would read beyond each row.
TEST(CtcGreedyDecodeTest, IdBeyondTheOutputWidthIsRefused) {
  const CtcSpeechEngine::Language language =
      MakeLanguage({0, 3, 6}, {"x", "y", "z"});
  // Two rows of 6. Id 6 is the first column past a row, the smallest overrun the width check has
  // to catch.
  const std::vector<float> rows(12, 0.0f);
  ScopedLogCapture log;
  EXPECT_EQ(CtcGreedyDecode(rows.data(), 2, 6, language, 1), "");
  // The check comes before the frame loop, so two rows still log one line.
  EXPECT_EQ(log.CountContaining("Welm captions: "), 1);
}

class CtcSpeechEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = OrtRuntime::Load(test::OrtLibraryPath());
    ASSERT_NE(runtime_, nullptr);
    vocab_ = nlohmann::json::parse(
        test::ReadText(test::FixtureModelsDir().Append("vocab.json")));
    masks_ = nlohmann::json::parse(
        test::ReadText(test::FixtureModelsDir().Append("language_masks.json")));
  }

  // The generator is seeded anew on each call, so equal lengths give equal samples.
  std::vector<float> Noise(size_t samples) {
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.2f);
    std::vector<float> audio(samples);
    for (float& sample : audio) {
      sample = noise(random);
    }
    return audio;
  }

  std::unique_ptr<OrtRuntime> runtime_;
  nlohmann::json vocab_;
  nlohmann::json masks_;
};

// Accepts spaces and three-byte UTF-8 sequences whose code point lies in the given range. E0 A4
// 95, for example, decodes to U+0915, inside 0900 to 097F. An empty text passes, so callers check
// for that separately.
bool AllInBlock(const std::string& text, char32_t first, char32_t last) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = text[i];
    if (lead == ' ') {
      ++i;
      continue;
    }
    // Both continuation bytes must exist before they are read below.
    if ((lead & 0xF0) != 0xE0 || i + 2 >= text.size() + 0) {
      return false;
    }
    const char32_t code = ((lead & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                          (text[i + 2] & 0x3F);
    if (code < first || code > last) {
      return false;
    }
    i += 3;
  }
  return true;
}

TEST_F(CtcSpeechEngineTest, RecognisesWithinEachLanguagesTokens) {
  std::unique_ptr<CtcSpeechEngine> engine =
      CtcSpeechEngine::Create(*runtime_, test::FixtureModelsDir(), 2);
  ASSERT_NE(engine, nullptr);
  const std::vector<float> audio = Noise(16000);
  // Ordered by language index, not by code point: Devanagari, Tamil, Bengali.
  const std::pair<char32_t, char32_t> blocks[] = {
      {0x0900, 0x097F}, {0x0B80, 0x0BFF}, {0x0980, 0x09FF}};
  for (int index = 0; index < 3; ++index) {
    const std::string text =
        engine->Recognize(audio.data(), audio.size(), index);
    EXPECT_FALSE(text.empty()) << index;
    EXPECT_TRUE(AllInBlock(text, blocks[index].first, blocks[index].second))
        << index << ": " << text;
    EXPECT_EQ(text.front() == ' ' || text.back() == ' ', false);
  }
}

TEST_F(CtcSpeechEngineTest, SingleLanguageServesEveryIndex) {
  ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  // Only the vocabulary is cut down. The masks still list the other languages, which the reader
  // ignores.
  dir.Write("vocab.json", nlohmann::json{{"ta", vocab_["ta"]}}.dump());
  std::unique_ptr<CtcSpeechEngine> engine =
      CtcSpeechEngine::Create(*runtime_, dir.path(), 1);
  ASSERT_NE(engine, nullptr);
  const std::vector<float> audio = Noise(8000);
  // Index 0 asks for "hi", which this pack lacks, so the only language answers and the text must
  // be Tamil.
  const std::string text = engine->Recognize(audio.data(), audio.size(), 0);
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(AllInBlock(text, 0x0B80, 0x0BFF)) << text;
}

TEST_F(CtcSpeechEngineTest, UnknownLanguageAmongSeveralGivesNothing) {
  ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  dir.Write("vocab.json",
            nlohmann::json{{"ta", vocab_["ta"]}, {"bn", vocab_["bn"]}}.dump());
  std::unique_ptr<CtcSpeechEngine> engine =
      CtcSpeechEngine::Create(*runtime_, dir.path(), 1);
  ASSERT_NE(engine, nullptr);
  const std::vector<float> audio = Noise(8000);
  EXPECT_EQ(engine->Recognize(audio.data(), audio.size(), 0), "");
  // The same engine and audio give text for "ta", so the empty result above comes from the missing
  // language and not from a failed run.
  EXPECT_NE(engine->Recognize(audio.data(), audio.size(), 1), "");
}

TEST_F(CtcSpeechEngineTest, CreationFailures) {
  nlohmann::json short_tokens = vocab_["hi"];
  // Keeps local indexes 0 to 255. Against the fixture's unchanged mask this is the disagreement
  // case; with short_mask, which allows exactly 256 ids, the counts match.
  short_tokens.erase(short_tokens.begin() + 256, short_tokens.end());
  nlohmann::json short_mask = nlohmann::json::array();
  for (int i = 0; i < 300; ++i) {
    short_mask.push_back(i < 256);
  }
  struct Case {
    const char* what;
    std::string file;
    std::string contents;  // Empty: remove the file.
  } cases[] = {
      {"empty vocabulary", "vocab.json", "{}"},
      {"vocabulary not an object", "vocab.json", "[]"},
      {"vocabulary entry not a list", "vocab.json", R"({"hi": "x"})"},
      {"mask missing for a language", "language_masks.json",
       nlohmann::json{{"ta", masks_["ta"]}, {"bn", masks_["bn"]}}.dump()},
      {"mask and tokens disagree", "vocab.json",
       nlohmann::json{{"hi", short_tokens}}.dump()},
      {"malformed settings", "engine.json", R"({"pad": "mirror"})"},
      {"vocabulary missing", "vocab.json", ""},
      {"masks missing", "language_masks.json", ""},
      {"encoder missing", "encoder.int8.onnx", ""},
      {"decoder missing", "ctc_decoder.onnx", ""},
      {"window missing", "window.f32", ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh full copy, so the one altered or removed file is the only
    // cause of failure.
    ScopedModelsDir dir;
    dir.CopyAllFixtureModels();
    if (c.contents.empty()) {
      base::DeleteFile(dir.Join(c.file));
    } else {
      dir.Write(c.file, c.contents);
    }
    EXPECT_EQ(CtcSpeechEngine::Create(*runtime_, dir.path(), 1), nullptr)
        << c.what;
  }

  // As many true mask elements as tokens, but no more tokens than the blank
  // index.
  ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  dir.Write("vocab.json", nlohmann::json{{"hi", short_tokens}}.dump());
  dir.Write("language_masks.json", nlohmann::json{{"hi", short_mask}}.dump());
  EXPECT_EQ(CtcSpeechEngine::Create(*runtime_, dir.path(), 1), nullptr);
  // Lowering the blank to 255 puts it within the 256 tokens, so the same vocabulary and mask are
  // now accepted.
  dir.Write("engine.json", R"({"blank": 255})");
  EXPECT_NE(CtcSpeechEngine::Create(*runtime_, dir.path(), 1), nullptr);
}

// A decoder wider than the language's masks is fine; one narrower than its
// largest allowed id must not be read past.
TEST_F(CtcSpeechEngineTest, MaskLongerThanTheDecoderOutput) {
  ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  nlohmann::json mask = masks_["bn"];
  mask.push_back(true);  // Joint id 300, one past the decoder's width.
  nlohmann::json tokens = vocab_["bn"];
  // Adding a token along with the mask element keeps their counts equal, so creation succeeds. The
  // width is only known once the decoder has run, so the refusal comes in Recognize.
  tokens.push_back("x");
  dir.Write("vocab.json", nlohmann::json{{"bn", tokens}}.dump());
  dir.Write("language_masks.json", nlohmann::json{{"bn", mask}}.dump());
  std::unique_ptr<CtcSpeechEngine> engine =
      CtcSpeechEngine::Create(*runtime_, dir.path(), 1);
  ASSERT_NE(engine, nullptr);
  const std::vector<float> audio = Noise(8000);
  // Capturing starts after creation, so the counted line comes from recognition.
  ScopedLogCapture log;
  EXPECT_EQ(engine->Recognize(audio.data(), audio.size(), 2), "");
  EXPECT_EQ(log.CountContaining("Welm captions: "), 1);
}

}  // namespace
}  // namespace welm_captions
