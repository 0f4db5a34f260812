/*
 * Checks language identification in two layers. The pure functions are tested first, with
 * hand-made probabilities, so their cutoffs and tie rules show without any model. The detector is
 * then run over fixture models with constant-level audio, where the level picks the language and
 * also decides whether the VAD hears speech. Sample counts matter in those tests: the detector
 * works in 512-sample frames, so durations are chosen to land just before or after a threshold,
 * and successive feeds to one detector build on each other.
 */
#include "components/welm_captions/spoken_language_id.h"

#include <cmath>

#include "base/files/file_util.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedModelsDir;

TEST(LanguageKindTest, Codes) {
  struct Case {
    const char* code;
    // The whole code must match: "hi" is kind 1, but "hi-IN" and "HI" fall to 4, as does the empty
    // string.
    int32_t kind;
  } cases[] = {{"hi", 1},    {"ta", 1}, {"bn", 1}, {"ur", 1}, {"en", 2},
               {"yue", 2},   {"zh", 2}, {"mr", 3}, {"te", 3}, {"as", 3},
               {"hi-IN", 4}, {"HI", 4}, {"", 4},   {"und", 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageKind(c.code), c.kind) << '"' << c.code << '"';
  }
}

// Logits whose softmax gives exactly the listed probabilities.
std::vector<float> LogitsFor(const std::vector<double>& probabilities) {
  std::vector<float> logits;
  for (double p : probabilities) {
    // Softmax undoes the logarithm: exp(log p) gives p again, and dividing by the sum changes
    // nothing as long as the inputs add up to 1.
    logits.push_back(static_cast<float>(std::log(p)));
  }
  return logits;
}

TEST(LanguageDecisionTest, ProbabilitiesMergeUrduIntoHindi) {
  LanguageProbabilities p =
      ProbabilitiesFromLogits(LogitsFor({0.3, 0.3, 0.4}), {"ur", "hi", "ta"});
  ASSERT_EQ(p.size(), 2u);
  // 0.3 for "ur" and 0.3 for "hi" are added under "hi", so three labels leave two entries.
  EXPECT_NEAR(p["hi"], 0.6, 1e-6);
  EXPECT_NEAR(p["ta"], 0.4, 1e-6);
  EXPECT_EQ(p.count("ur"), 0u);
  EXPECT_TRUE(ProbabilitiesFromLogits({1.0f}, {"hi", "ta"}).empty());
  EXPECT_TRUE(ProbabilitiesFromLogits({}, {}).empty());
}

TEST(LanguageDecisionTest, Early) {
  // A guess needs both confidence and a recogniser: 0.5 is enough for "en" and 0.49 is too little
  // for "hi", while "te" at 0.9 gives nothing because its kind is 3.
  EXPECT_EQ(EarlyDecision({{"hi", 0.8}, {"ta", 0.2}}), "hi");
  EXPECT_EQ(EarlyDecision({{"en", 0.5}, {"fr", 0.5}}),
            "en");  // Tie: first code.
  EXPECT_EQ(EarlyDecision({{"te", 0.9}, {"ta", 0.1}}), std::nullopt);
  EXPECT_EQ(EarlyDecision({{"hi", 0.49}, {"ta", 0.3}, {"bn", 0.21}}),
            std::nullopt);
  // An empty map is what mismatched logits and labels produce, so it has to pass through without a
  // guess.
  EXPECT_EQ(EarlyDecision({}), std::nullopt);
}

// Pins how the leading language, its rivals and the amount of speech interact. With "mr" at 0.6, a
// 0.3 share for "hi" wins after 5 s but 0.05 does not; at 3 s the same 0.6 is still undecided
// while 0.95 settles it. "te" yields to "ta" and "as" to "bn" even where "hi" scores higher than
// they do. Below 3 s even 0.99 decides nothing.
TEST(LanguageDecisionTest, Late) {
  struct Case {
    LanguageProbabilities p;
    double seconds;
    std::optional<LanguageDecision> decision;
  } cases[] = {
      {{{"mr", 0.6}, {"hi", 0.3}, {"en", 0.1}}, 5.0, LanguageDecision{1, "hi"}},
      {{{"mr", 0.6}, {"hi", 0.3}, {"en", 0.1}}, 3.0, std::nullopt},
      {{{"mr", 0.6}, {"hi", 0.05}, {"en", 0.35}},
       5.0,
       LanguageDecision{3, "mr"}},
      {{{"mr", 0.95}, {"hi", 0.05}}, 3.0, LanguageDecision{3, "mr"}},
      {{{"fr", 0.4}, {"en", 0.3}, {"hi", 0.3}}, 5.0, LanguageDecision{2, "fr"}},
      {{{"te", 0.5}, {"ta", 0.2}, {"hi", 0.3}}, 5.0, LanguageDecision{1, "ta"}},
      {{{"as", 0.5}, {"bn", 0.1}, {"hi", 0.4}}, 5.0, LanguageDecision{1, "bn"}},
      {{{"xx", 0.5}, {"hi", 0.5}}, 5.0, LanguageDecision{1, "hi"}},
      {{{"ta", 0.99}}, 2.9, std::nullopt},
      {{}, 5.0, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<LanguageDecision> decision = LateDecision(c.p, c.seconds);
    ASSERT_EQ(decision.has_value(), c.decision.has_value())
        << c.p.begin()->first << " " << c.seconds;
    // Presence already matched above, so this one check covers dereferencing both optionals.
    if (decision) {
      EXPECT_EQ(decision->kind, c.decision->kind);
      EXPECT_EQ(decision->language, c.decision->language);
    }
  }
}

// The fixture identifier picks the label whose centre is nearest the mean of
// the speech (0.55 "hi", 0.60 "ta", 0.65 "bn", 0.70 "en", 0.75 "fr", 0.80
// "mr"); the fixture VAD calls a window speech when its peak reaches 0.5.
std::vector<float> Level(float value, double seconds) {
  // The product is cut to whole samples; multiples of 0.032 s are whole VAD windows, such as 31 *
  // 0.032 s for 15872 samples.
  return std::vector<float>(static_cast<size_t>(seconds * 16000), value);
}

class SpeechLanguageDetectorTest : public testing::Test {
 protected:
  std::unique_ptr<SpeechLanguageDetector> Create(
      const base::FilePath& models = test::FixtureModelsDir()) {
    // The real runtime library is loaded even when a test supplies its own models directory.
    return SpeechLanguageDetector::Create(models, test::OrtLibraryPath());
  }

  SpeechLanguageDetector::Decision Feed(SpeechLanguageDetector& detector,
                                        const std::vector<float>& audio) {
    return detector.Feed(audio.data(), audio.size());
  }
};

TEST_F(SpeechLanguageDetectorTest, SilenceDecidesNothing) {
  std::unique_ptr<SpeechLanguageDetector> detector = Create();
  ASSERT_NE(detector, nullptr);
  SpeechLanguageDetector::Decision decision = Feed(*detector, Level(0.0f, 6.0));
  EXPECT_FALSE(decision.guess);
  EXPECT_FALSE(decision.final);
  // Of 6 s of silence only the latest 0.5 s is held, 8000 samples, so waiting for speech does not
  // grow memory.
  EXPECT_EQ(detector->pre_roll_samples_for_testing(), 8000u);
  EXPECT_TRUE(detector->speech_buffer().empty());
  EXPECT_EQ(detector->identification_samples(), 0u);
}

TEST_F(SpeechLanguageDetectorTest, GuessOnceThenDecide) {
  std::unique_ptr<SpeechLanguageDetector> detector = Create();
  ASSERT_NE(detector, nullptr);
  EXPECT_FALSE(Feed(*detector, Level(0.0f, 32 * 0.032)).guess);
  // 31 frames are 0.992 s of speech; the 32nd crosses 1.0 s.
  EXPECT_FALSE(Feed(*detector, Level(0.55f, 31 * 0.032)).guess);
  // This frame brings the speech to 32 * 512 = 16384 samples, past the 16000 that make 1 s.
  EXPECT_EQ(Feed(*detector, Level(0.55f, 0.032)).guess, "hi");
  // Another 1.5 s leaves the total near 2.5 s, short of the 3 s a final decision needs, and "hi"
  // is not reported a second time.
  SpeechLanguageDetector::Decision decision =
      Feed(*detector, Level(0.55f, 1.5));
  EXPECT_FALSE(decision.guess);
  EXPECT_FALSE(decision.final);
  // One more second takes the speech past 48000 samples, the 3 s mark, where a near-certain
  // language is final.
  decision = Feed(*detector, Level(0.55f, 1.0));
  ASSERT_TRUE(decision.final);
  EXPECT_EQ(decision.final->kind, 1);
  EXPECT_EQ(decision.final->language, "hi");
  // The speech buffer starts with the 0.5 s heard before the speech.
  const std::vector<float>& speech = detector->speech_buffer();
  ASSERT_GT(speech.size(), 8000u);
  // Index 7999 is the last sample of silence and 8000 the first of speech, so the pre-roll joins
  // the speech without a gap or overlap.
  EXPECT_EQ(speech[7999], 0.0f);
  EXPECT_EQ(speech[8000], 0.55f);
  // Decided: nothing more happens.
  EXPECT_FALSE(Feed(*detector, Level(0.70f, 6.0)).final);
}

TEST_F(SpeechLanguageDetectorTest,
       IndicLanguageWithoutRecogniserIsDecidedButNotGuessed) {
  std::unique_ptr<SpeechLanguageDetector> detector = Create();
  ASSERT_NE(detector, nullptr);
  // 3.1 s is 49600 samples, or 96 full frames holding 49152, just enough to cross 3 s in a single
  // feed.
  SpeechLanguageDetector::Decision decision =
      Feed(*detector, Level(0.80f, 3.1));
  EXPECT_FALSE(decision.guess);
  ASSERT_TRUE(decision.final);
  EXPECT_EQ(decision.final->kind, 3);
  EXPECT_EQ(decision.final->language, "mr");
}

// With labels that do not match the model's outputs no decision ever comes; the
// identification buffer must stop at the last threshold instead of growing with
// every speech frame.
TEST_F(SpeechLanguageDetectorTest, UndecidedIdentificationIsBounded) {
  ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  // Two labels against the fixture model's six outputs make the probabilities come back empty at
  // each threshold.
  dir.Write("lid_labels.txt", "hi\nta\n");
  std::unique_ptr<SpeechLanguageDetector> detector = Create(dir.path());
  ASSERT_NE(detector, nullptr);
  // 35 s of speech runs past both limits: 5 s for identification and 30 s for the speech buffer.
  for (int i = 0; i < 35; ++i) {
    SpeechLanguageDetector::Decision decision =
        Feed(*detector, Level(0.6f, 1.0));
    EXPECT_FALSE(decision.guess);
    EXPECT_FALSE(decision.final);
  }
  // The buffer grows by whole frames, so it may overshoot 80000 by less than one: 157 frames are
  // 80384 samples.
  EXPECT_GE(detector->identification_samples(), 80000u);
  EXPECT_LT(detector->identification_samples(), 80000u + 512);
  EXPECT_EQ(detector->speech_buffer().size(), 480000u);
}

TEST_F(SpeechLanguageDetectorTest, CreationFailures) {
  struct Case {
    const char* what;
    const char* file;
    const char* contents;  // Null: remove the file.
  } cases[] = {{"labels missing", "lid_labels.txt", nullptr},
               {"labels empty", "lid_labels.txt", " \n\t\n\n"},
               {"model missing", "lid.onnx", nullptr},
               {"VAD missing", "silero_vad.onnx", nullptr}};
  for (const Case& c : cases) {
    // A fresh directory for each case keeps one case's damage out of the next, so each failure has
    // a single cause.
    ScopedModelsDir dir;
    dir.CopyAllFixtureModels();
    if (c.contents) {
      dir.Write(c.file, c.contents);
    } else {
      base::DeleteFile(dir.Join(c.file));
    }
    EXPECT_EQ(Create(dir.path()), nullptr) << c.what;
  }
  // The models are intact here, which leaves the runtime library as the only reason to fail.
  EXPECT_EQ(
      SpeechLanguageDetector::Create(test::FixtureModelsDir(),
                                     base::FilePath("/nonexistent/libort.so")),
      nullptr);
}

}  // namespace
}  // namespace welm_captions
