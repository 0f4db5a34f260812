/*
 * Checks the translation entry points against small fixture models with a known vocabulary, from
 * single captions to parallel batches. The fixtures choose which directions exist on disk, so a
 * test can show that a path needs no model, or that it fails when one step of a chain is absent.
 * Expected texts in other scripts are derived from Devanagari by Shifted and InScript. The
 * parallel tests also read the engine's worker count and running flag to see which path was taken.
 */
#include "components/welm_captions/translation_pipelines.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/test/scoped_log_capture.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/test/translation_test_util.h"
#include "components/welm_captions/text_preparation_util.h"
#include "components/welm_captions/translation_engine.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedTranslationModelsDir;

// Names of the directions a fixture can provide; leaving one out makes the step that needs it
// fail.
constexpr char kIndicEn[] = "it2_indic_en";
constexpr char kEnIndic[] = "it2_en_indic";
constexpr char kEsEn[] = "opus_es_en";

// The fixture's Hindi output in another script block.
std::string Shifted(const std::string& devanagari, char16_t block) {
  // Uses the code under test to build the expectation, so these cases check the route and the
  // words; the shift itself is checked with literal code points in ConvertScriptBlockTest.
  return internal::Utf16ToUtf8(
      ConvertScriptBlock(internal::Utf8ToUtf16(devanagari), 0x0900, block));
}

// `script` counts like a caption language, 1 for Tamil and 2 for Bengali, and the input is always
// taken as script 0, Devanagari.
std::string InScript(const std::string& devanagari, int script) {
  return internal::Utf16ToUtf8(
      ScriptConverter(internal::Utf8ToUtf16(devanagari), 0, script));
}

// The engine is created from `models_`, so `models_` has to be declared first. Members are
// destroyed in reverse order, which also makes the engine go before its models directory.
class TranslationPipelinesTest : public testing::Test {
 protected:
  explicit TranslationPipelinesTest(
      const std::vector<std::string>& directions = {kIndicEn, kEnIndic, kEsEn})
      : models_(directions), engine_(models_.CreateEngine()) {}

  ScopedTranslationModelsDir models_;
  std::unique_ptr<TranslationEngine> engine_;
};

// An engine whose models directory holds no model at all: any attempt to load
// one fails, so a present result proves that none was needed.
class NoModelsTest : public TranslationPipelinesTest {
 protected:
  NoModelsTest() : TranslationPipelinesTest({}) {}
};

TEST_F(NoModelsTest, NothingToTranslateNeedsNoModel) {
  base::test::ScopedLogCapture log;
  // Tamil is caption language 1 and target 3, so source and target are the same here.
  EXPECT_EQ(TranslateCaption(*engine_, "வணக்கம்", 1, 3), "");
  EXPECT_EQ(TranslateCaption(*engine_, "नमस्ते", 0, 0), "");
  EXPECT_EQ(TranslateEnglish(*engine_, "Hello", 1), "");
  EXPECT_EQ(TranslateEnglish(*engine_, "Hello", 0), "");
  EXPECT_EQ(TranslateText(*engine_, " \t\n", "hi", 1), "");
  // An unsupported code gives an empty text rather than a failure, and must not fall through to
  // the Spanish step.
  EXPECT_EQ(TranslateText(*engine_, "hola", "fr", 1), "");
  EXPECT_EQ(TranslateText(*engine_, "নমস্তে", "bn", 4), "");
  EXPECT_EQ(TranslatePageText(*engine_, "  ", "hi", "en"), "");
  EXPECT_EQ(TranslatePageText(*engine_, "Hello", "en", "es"), "");
  EXPECT_EQ(TranslatePageText(*engine_, "Bonjour", "fr", "en"), "");
  EXPECT_EQ(TranslatePageText(*engine_, "नमस्ते", "hi", "hi"), "");
  // An empty result alone would not show that loading was never tried; the silent log does.
  EXPECT_FALSE(log.Contains("model files missing"));
}

// The counterpart of the test above: real text and a valid direction must give nullopt, which
// callers can tell apart from an empty text.
TEST_F(NoModelsTest, MissingModelsFailTheTranslation) {
  EXPECT_EQ(TranslateCaption(*engine_, "नमस्ते", 0, 1), std::nullopt);
  EXPECT_EQ(TranslateEnglish(*engine_, "hello", 2), std::nullopt);
  EXPECT_EQ(TranslateText(*engine_, "hola", "es", 1), std::nullopt);
  EXPECT_EQ(TranslatePageText(*engine_, "नमस्ते", "mr", "en"), std::nullopt);
}

TEST_F(TranslationPipelinesTest, TranslatesCaptions) {
  const std::string hindi = "नमस्ते दुनिया।";
  // The danda comes out as a full stop, joined to the word before it by the English detokeniser.
  EXPECT_EQ(TranslateCaption(*engine_, hindi, 0, 1), "hello world.");
  EXPECT_EQ(TranslateCaption(*engine_, "வணக்கம் நண்பா.", 1, 1), "hello friend.");
  EXPECT_EQ(TranslateCaption(*engine_, "নমস্তে বন্ধু।", 2, 1), "hello friend.");
  // Through English, written in the target's script.
  EXPECT_EQ(TranslateCaption(*engine_, hindi, 0, 3),
            InScript("नमस्ते दुनिया।", 1));
  // Bengali to Hindi also goes through English, but needs no change of script at the end.
  EXPECT_EQ(TranslateCaption(*engine_, "নমস্তে বন্ধু।", 2, 2), "नमस्ते दोस्त।");
  // Target 4 is Bengali, script 4 - 2 = 2. The capital and the comma show that English input may
  // be ordinary written text.
  EXPECT_EQ(TranslateEnglish(*engine_, "Hello, world.", 4),
            InScript("नमस्ते, दुनिया।", 2));
  // This entry takes the language index directly, so Hindi is 0 here and not target 2.
  EXPECT_EQ(TranslateFromEnglish(*engine_, "hello world", 0), "नमस्ते दुनिया");
}

TEST(TranslationCaptionStepsTest, IndicToEnglishLoadsOnlyItsStep) {
  ScopedTranslationModelsDir models({kIndicEn});
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  EXPECT_EQ(TranslateCaption(*engine, "वணक्कम्", 1, 1), "hello");
  // The first step has its model but the second does not. The whole call fails instead of handing
  // back the intermediate English.
  EXPECT_EQ(TranslateCaption(*engine, "नमस्ते", 0, 3), std::nullopt);
}

TEST_F(TranslationPipelinesTest, TranslatesSpanish) {
  // The Spanish model writes finished English: no detokeniser runs after it.
  EXPECT_EQ(TranslateText(*engine_, "hola mundo .", "es", 1), "hello world .");
  EXPECT_EQ(TranslateText(*engine_, "Hola mundo.", "es", 1), "Hello world.");
  // Target 2 is Hindi, so the English of the Spanish step is carried through a second model.
  EXPECT_EQ(TranslateText(*engine_, "hola amigo", "es", 2), "नमस्ते दोस्त");
  EXPECT_EQ(TranslatePageText(*engine_, "hola mundo .", "es", "mr"),
            "नमस्ते दुनिया।");
  // A Spanish step that gives nothing cannot be carried on to the target.
  EXPECT_EQ(TranslatePageText(*engine_, "xyz", "es", "mr"), std::nullopt);
  // The same unknown word with English as the target is returned as the present empty text of the
  // single step.
  EXPECT_EQ(TranslatePageText(*engine_, "xyz", "es", "en"), "");
}

TEST_F(TranslationPipelinesTest, TranslatesPageTexts) {
  // The rows cover both routes of TranslatePageText: pairs the caption path takes, and pairs with
  // a language outside it on the source side, the target side or both.
  const struct {
    const char* source;
    const char* target;
    std::string text;
    std::optional<std::string> expected;
  } kCases[] = {
      {"hi", "en", "नमस्ते दुनिया।", "hello world."},
      {"hi", "ta", "नमस्ते दुनिया।", InScript("नमस्ते दुनिया।", 1)},
      // Marathi is written in Devanagari: unchanged.
      {"hi", "mr", "नमस्ते दुनिया।", "नमस्ते दुनिया।"},
      {"hi", "gu", "नमस्ते दुनिया", Shifted("नमस्ते दुनिया", 0x0A80)},
      // Urdu has no block to shift; the English goes through the detokeniser.
      {"ur", "en", "سلام دنیا .", "peace world."},
      {"gu", "en", Shifted("नमस्ते दोस्त", 0x0A80), "hello friend"},
      {"mr", "en", "नमस्ते, दोस्त।", "hello, friend."},
      {"mr", "hi", "दोस्त", "दोस्त"},
      {"en", "kn", "Hello world.", Shifted("नमस्ते दुनिया।", 0x0C80)},
      {"en", "bn", "peace", InScript("शांति", 2)},
      {"en", "sd", "hello", "नमस्ते"},
  };
  for (const auto& c : kCases) {
    // The streamed pair names the failing row, which the compared texts alone would not.
    EXPECT_EQ(TranslatePageText(*engine_, c.text, c.source, c.target),
              c.expected)
        << c.source << " -> " << c.target;
  }
}

// A line break inside a page text separates two words as a space does; it
// must not join them into one unknown word.
TEST_F(TranslationPipelinesTest, LineBreaksSeparateWordsOfOtherIndicSources) {
  EXPECT_EQ(TranslatePageText(*engine_, "नमस्ते\nदुनिया", "mr", "en"),
            "hello world");
  // Mixed runs of spaces and line breaks collapse to one separator, and those at the ends vanish.
  EXPECT_EQ(TranslatePageText(*engine_, " नमस्ते \r\n  दुनिया\n", "mai", "en"),
            "hello world");
}

TEST_F(TranslationPipelinesTest, VowelKillerBetweenSpacesJoinsItsLetters) {
  // The tokeniser splits off the virama of the Gujarati text; once in
  // Devanagari it is rejoined, so the word is known again.
  EXPECT_EQ(TranslatePageText(*engine_, Shifted("नमस ् ते", 0x0A80), "gu", "en"),
            "hello");
}

TEST(ConvertScriptBlockTest, MovesTheFirst112PointsExceptDandas) {
  const struct {
    std::u16string text;
    char16_t from;
    char16_t to;
    std::u16string expected;
  } kCases[] = {
      {u"\u0915\u0964\u0965\u0970\u0900\u096F a", 0x0900, 0x0B80,
       u"\u0B95\u0964\u0965\u0970\u0B80\u0BEF a"},
      {u"\u0A95\u0915", 0x0A80, 0x0900, u"\u0915\u0915"},
      {u"\u0915", 0x0900, 0x0900, u"\u0915"},
      {u"\u0915", 0, 0x0B80, u"\u0915"},
      {u"\u0915", 0x0900, 0, u"\u0915"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ConvertScriptBlock(c.text, c.from, c.to), c.expected);
  }
}

TEST_F(TranslationPipelinesTest, RunInParallelSpreadsTextsOverWorkers) {
  std::vector<std::string> texts;
  std::vector<std::optional<std::string>> expected;
  const char* kWords[] = {"नमस्ते", "दुनिया", "दोस्त", "नमस्ते दोस्त", " "};
  const char* kEnglish[] = {"hello", "world", "friend", "hello friend", ""};
  // Ten texts from five words, so each word appears twice and a result stored in the wrong slot
  // would show up. The single space must give an empty text among real translations.
  for (int i = 0; i < 10; ++i) {
    texts.push_back(kWords[i % 5]);
    expected.push_back(kEnglish[i % 5]);
  }
  // Beyond 127 words no end id comes: only that text fails.
  std::string long_text;
  for (int i = 0; i < 130; ++i) {
    long_text += "नमस्ते ";
  }
  // Replaces a text in the middle of the batch, so the texts after it show that one failure does
  // not stop the others.
  texts[7] = long_text;
  expected[7] = std::nullopt;

  EXPECT_EQ(RunInParallel(*engine_, texts, "mr", "en", 4), expected);
  // Ten texts and four threads give min(10, 4) - 1 = 3 workers, as the calling thread does the
  // rest.
  EXPECT_EQ(engine_->workers_started_for_testing(), 3);
  EXPECT_FALSE(engine_->parallel_run_in_progress());

  // Thread counts of 0 and 1, a single text and an empty batch all stay on the calling thread.
  // Results must match the parallel run, and the worker count must remain 3.
  EXPECT_EQ(RunInParallel(*engine_, texts, "mr", "en", 0), expected);
  EXPECT_EQ(RunInParallel(*engine_, texts, "mr", "en", 1), expected);
  EXPECT_EQ(RunInParallel(*engine_, {"नमस्ते"}, "mr", "en", 4),
            (std::vector<std::optional<std::string>>{"hello"}));
  EXPECT_EQ(RunInParallel(*engine_, {}, "mr", "en", 4),
            (std::vector<std::optional<std::string>>{}));
  EXPECT_EQ(engine_->workers_started_for_testing(), 3);

  // Two texts and four threads: one worker beside the caller.
  EXPECT_EQ(RunInParallel(*engine_, {"hola", "mundo"}, "es", "ta", 4),
            (std::vector<std::optional<std::string>>{InScript("नमस्ते", 1),
                                                     InScript("दुनिया", 1)}));
  // The count adds up over the engine's runs: 3 from the first batch and 1 from this one.
  EXPECT_EQ(engine_->workers_started_for_testing(), 4);
}

// Hindi to Tamil needs two models and only the first exists. The run must stop before any worker
// starts, with blank texts still answered by an empty text and the others left absent.
TEST(RunInParallelFailureTest, MissingModelLeavesTextsAbsent) {
  ScopedTranslationModelsDir models({kIndicEn});
  std::unique_ptr<TranslationEngine> engine = models.CreateEngine();
  base::test::ScopedLogCapture log;
  EXPECT_EQ(RunInParallel(*engine, {"नमस्ते", " \n", "दुनिया", ""}, "hi", "ta", 4),
            (std::vector<std::optional<std::string>>{std::nullopt, "",
                                                     std::nullopt, ""}));
  EXPECT_EQ(engine->workers_started_for_testing(), 0);
  EXPECT_TRUE(log.Contains("Welm translation: model files missing"));
}

}  // namespace
}  // namespace welm_captions
