/*
 * Runs CaptionEngineHost with small fixture models that tell languages apart by signal level, so
 * constant-valued audio can steer identification. The fixture records what arrives through the
 * five callbacks; tests create a host, feed it levels for chosen times and compare the records
 * with the host's state. They cover guesses, decisions, replay of buffered speech, chunking for
 * the tap, flushing and failures. Expected sample counts follow from 16 kHz audio, 512-sample
 * frames and 1600-sample chunks.
 */
#include "components/welm_captions/caption_engine_host.h"

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "components/welm_captions/spoken_language_id.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// The refused codes mark the edges: case matters, "auto-x" is cut to "auto", which is no language,
// "-hi" is cut to an empty code, and "mr" can be identified but has no route.
TEST(CaptionLanguageRequestTest, Validity) {
  struct Case {
    const char* request;
    bool valid;
  } cases[] = {
      {"auto", true},     {"auto:", true}, {"auto:hi", true}, {"none", true},
      {"hi", true},       {"hi-IN", true}, {"ta", true},      {"bn", true},
      {"en-US", true},    {"yue", true},   {"zh", true},      {"HI", false},
      {"english", false}, {"", false},     {"aut", false},    {"auto-x", false},
      {"mr", false},      {"-hi", false},  {"None", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidCaptionLanguageRequest(c.request), c.valid) << c.request;
  }
}

using State = CaptionEngineHost::State;

// Levels the fixture models understand: the VAD calls a window speech when its
// peak reaches 0.5, and the identifier picks the label nearest the mean of the
// speech.
constexpr float kHindi = 0.55f;
constexpr float kTamil = 0.60f;
constexpr float kEnglish = 0.70f;
constexpr float kMarathi = 0.80f;

// Gives every channel the same value, so mixing down keeps the level. The value must stay below
// 1.0, since 1.0 * 32768 does not fit int16_t. A quarter second of stereo at 48000 Hz is 12000
// frames, or 24000 samples.
std::vector<int16_t> Level(float value,
                           double seconds,
                           int channels = 1,
                           int rate = 16000) {
  return std::vector<int16_t>(static_cast<size_t>(seconds * rate) * channels,
                              static_cast<int16_t>(value * 32768));
}

// 16 kHz samples in whole VAD frames.
double Frames(int count) {
  // A frame is 512 samples, so 16 frames last 0.512 s and hold 8192 samples.
  return count * 0.032;
}

class CaptionEngineHostTest : public testing::Test {
 protected:
  // The host's constructor may already call back, so guesses and failures can be on record when
  // this returns. Records of an earlier host in the same test are kept.
  void Create(const std::string& request,
              const base::FilePath& models = test::FixtureModelsDir()) {
    host_ = std::make_unique<CaptionEngineHost>(
        test::OrtLibraryPath(), models, request,
        base::BindRepeating(&CaptionEngineHostTest::OnResult,
                            base::Unretained(this)),
        base::BindRepeating(&CaptionEngineHostTest::OnDecision,
                            base::Unretained(this)),
        base::BindRepeating(&CaptionEngineHostTest::OnGuess,
                            base::Unretained(this)),
        base::BindRepeating(&CaptionEngineHostTest::OnTapAudio,
                            base::Unretained(this)),
        base::BindRepeating(&CaptionEngineHostTest::OnFailure,
                            base::Unretained(this)));
  }

  void Feed(const std::vector<int16_t>& samples,
            int channels = 1,
            int rate = 16000) {
    host_->Feed(samples, channels, rate);
  }

  void OnResult(const RecognitionResult& result) { results_.push_back(result); }
  void OnDecision(const std::string& language) {
    decisions_.push_back(language);
  }
  void OnGuess(const std::string& language) { guesses_.push_back(language); }
  void OnTapAudio(const std::string& language,
                  const std::vector<float>& samples) {
    tap_.push_back({language, samples});
  }
  void OnFailure() { ++failures_; }

  size_t TapSamples(const std::string& language) const {
    size_t total = 0;
    for (const auto& [chunk_language, samples] : tap_) {
      total += chunk_language == language ? samples.size() : 0;
    }
    return total;
  }

  std::unique_ptr<CaptionEngineHost> host_;
  std::vector<RecognitionResult> results_;
  std::vector<std::string> decisions_;
  std::vector<std::string> guesses_;
  std::vector<std::pair<std::string, std::vector<float>>> tap_;
  int failures_ = 0;
};

TEST_F(CaptionEngineHostTest,
       InitialGuessRecognisesAtOnceAndKeepsItsRecogniser) {
  Create("auto:hi");
  ASSERT_EQ(host_->state(), State::kIdentifying);
  EXPECT_EQ(guesses_, std::vector<std::string>{"hi"});
  StreamingRecognizer* recognizer = host_->recognizer_for_testing();
  ASSERT_NE(recognizer, nullptr);
  Feed(Level(kHindi, 2.0));
  EXPECT_FALSE(results_.empty());  // Drafts before any decision.
  EXPECT_TRUE(decisions_.empty());
  // Brings the total to 3.2 s, enough for the final decision that 2.0 s did not give.
  Feed(Level(kHindi, 1.2));
  EXPECT_EQ(decisions_, std::vector<std::string>{"hi"});
  EXPECT_EQ(host_->state(), State::kRecognising);
  // The same pointer shows that Settle kept the guess's recogniser instead of building another.
  EXPECT_EQ(host_->recognizer_for_testing(), recognizer);
  // Nothing was replayed: the recogniser holds exactly the audio fed.
  EXPECT_EQ(recognizer->buffered_samples_for_testing(),
            static_cast<size_t>(3.2 * 16000));
  EXPECT_EQ(guesses_.size(), 1u);
}

TEST_F(CaptionEngineHostTest, OtherDecisionReplacesTheRecogniserAndReplays) {
  Create("auto:hi");
  // Eight silent frames are 0.256 s; with 3.2 s of Tamil they make the upper bound of 3.456 s, or
  // 55296 samples, checked below.
  Feed(Level(0.0f, Frames(8)));
  Feed(Level(kTamil, 3.2));
  EXPECT_EQ(decisions_, std::vector<std::string>{"ta"});
  EXPECT_EQ(host_->state(), State::kRecognising);
  StreamingRecognizer* recognizer = host_->recognizer_for_testing();
  ASSERT_NE(recognizer, nullptr);
  // Index 1 is "ta". The Hindi recogniser of the initial guess would have index 0.
  EXPECT_EQ(recognizer->language_index(), 1);
  // The speech since the first speech frame, with the 0.256 s of silence before
  // it.
  EXPECT_GE(recognizer->buffered_samples_for_testing(),
            static_cast<size_t>(3.0 * 16000));
  EXPECT_LE(recognizer->buffered_samples_for_testing(),
            static_cast<size_t>(3.456 * 16000));
  EXPECT_EQ(host_->detector_for_testing(), nullptr);
}

TEST_F(CaptionEngineHostTest, IndicDecisionWithoutRecogniserGoesIdle) {
  Create("auto");
  // Marathi is identified but is neither kind 1 nor kind 2, so Settle reports it and records
  // "none" as the settled language.
  Feed(Level(kMarathi, 3.1));
  EXPECT_EQ(decisions_, std::vector<std::string>{"mr"});
  EXPECT_EQ(host_->state(), State::kIdle);
  EXPECT_EQ(host_->recognizer_for_testing(), nullptr);
  host_->SetLanguage("none");  // A repeat of the settled "none".
  EXPECT_EQ(host_->state(), State::kIdle);
  // Idle is not final, unlike failed: a declared language still starts a recogniser.
  host_->SetLanguage("hi");
  EXPECT_EQ(host_->state(), State::kRecognising);
}

TEST_F(CaptionEngineHostTest, RepeatedRequestLeavesIdentificationRunning) {
  Create("auto");
  Feed(Level(kHindi, 0.5));
  SpeechLanguageDetector* detector = host_->detector_for_testing();
  ASSERT_NE(detector, nullptr);
  host_->SetLanguage("auto");
  EXPECT_EQ(host_->detector_for_testing(), detector);
  // With the 0.5 s from before the repeated request this makes 1.1 s for one detector, which is
  // enough for a guess.
  Feed(Level(kHindi, 0.6));
  EXPECT_EQ(guesses_, std::vector<std::string>{"hi"});
}

TEST_F(CaptionEngineHostTest, DeclaredIndicChangeKeepsTheRecogniser) {
  Create("hi");
  StreamingRecognizer* recognizer = host_->recognizer_for_testing();
  ASSERT_NE(recognizer, nullptr);
  Feed(Level(kHindi, 0.5));
  host_->SetLanguage("ta-IN");
  EXPECT_EQ(host_->recognizer_for_testing(), recognizer);
  EXPECT_EQ(recognizer->language_index(), 1);
  // The 0.5 s fed as Hindi, 8000 samples, is still there after the switch to Tamil.
  EXPECT_EQ(recognizer->buffered_samples_for_testing(), 8000u);
}

TEST_F(CaptionEngineHostTest, OperatingSystemGuessGoesToTheTapInChunks) {
  Create("auto");
  Feed(Level(kEnglish, 1.04));
  EXPECT_EQ(guesses_, std::vector<std::string>{"en"});
  ASSERT_FALSE(tap_.empty());
  for (const auto& [language, samples] : tap_) {
    EXPECT_EQ(language, "en");
    EXPECT_EQ(samples.size(), 1600u);
  }
  const size_t fed = static_cast<size_t>(1.04 * 16000);
  // Audio reaches the tap here only as a replay of the detector's buffer, which grows by whole
  // frames. Of 16640 samples, 32 frames or 16384 samples are buffered; ten chunks or 16000 samples
  // go out and 384 wait.
  const size_t framed = fed / 512 * 512;
  EXPECT_EQ(TapSamples("en"), framed / 1600 * 1600);
  // The last partial chunk waits for Flush, which (still identifying) leaves it
  // and reports "und".
  host_->Flush();
  EXPECT_EQ(decisions_, std::vector<std::string>{"und"});
}

// A second guess replays the buffered speech to the tap under its own language;
// what was left of the first guess's last chunk is part of that speech and must
// not go out again at its head.
TEST_F(CaptionEngineHostTest, NewGuessDoesNotResendTapLeftovers) {
  Create("auto");
  Feed(Level(0.0f, Frames(16)));  // Pre-roll of silence (0.5 s), so the speech
                                  // buffer starts at 0.
  Feed(Level(kEnglish, 1.5));
  ASSERT_EQ(guesses_, std::vector<std::string>{"en"});
  // Raise the mean towards French (0.75) by the 2.0 s threshold.
  Feed(Level(0.9f, 0.52));
  ASSERT_EQ(guesses_, (std::vector<std::string>{"en", "fr"}));
  auto first_fr = std::find_if(tap_.begin(), tap_.end(), [](const auto& chunk) {
    return chunk.first == "fr";
  });
  ASSERT_NE(first_fr, tap_.end());
  // The replay must open with the silent pre-roll. A leftover of the "en" chunks would put a level
  // of speech here instead.
  EXPECT_EQ(first_fr->second.front(), 0.0f);
  const std::vector<float>& speech =
      host_->detector_for_testing()->speech_buffer();
  EXPECT_EQ(TapSamples("fr"), speech.size() / 1600 * 1600);
}

TEST_F(CaptionEngineHostTest,
       DeclaredOperatingSystemLanguageTapsUnderTheWholeRequest) {
  Create("en-US");
  EXPECT_EQ(host_->state(), State::kTapping);
  // A level of 0.1 is too low to count as speech, yet a declared language taps it all. The 0.25 s
  // become about 4000 samples at 16 kHz: two chunks go out now and the short remainder waits for
  // Flush.
  Feed(Level(0.1f, 0.25, 2, 48000), 2, 48000);
  ASSERT_FALSE(tap_.empty());
  EXPECT_EQ(tap_[0].first, "en-US");
  const size_t sent = TapSamples("en-US");
  host_->Flush();
  EXPECT_GT(TapSamples("en-US"), sent);
  EXPECT_LT(TapSamples("en-US") - sent, 1600u);
}

TEST_F(CaptionEngineHostTest, FlushWithoutSpeechReportsNothing) {
  Create("auto");
  // Silence adds nothing to the detector's identification samples, so Flush has no reason to
  // report "und".
  Feed(Level(0.0f, 1.0));
  host_->Flush();
  EXPECT_TRUE(decisions_.empty());
  EXPECT_EQ(host_->state(), State::kIdentifying);
}

TEST_F(CaptionEngineHostTest, FailuresAreFinal) {
  test::ScopedModelsDir empty;
  // With no models the recogniser cannot be created, and the constructor itself reports the
  // failure.
  Create("hi", empty.path());
  EXPECT_EQ(host_->state(), State::kFailed);
  EXPECT_EQ(failures_, 1);
  // None of these three calls may revive the host or report a second failure.
  host_->SetLanguage("auto");
  Feed(Level(kHindi, 1.0));
  host_->Flush();
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(host_->state(), State::kFailed);

  failures_ = 0;
  // Here it is the detector that cannot be created.
  Create("auto", empty.path());
  EXPECT_EQ(failures_, 1);
  failures_ = 0;
  // The models are present this time; the failure comes from a code that no route serves.
  Create("xx");
  EXPECT_EQ(failures_, 1);
}

// A guess whose recogniser cannot be made is dropped; identification goes on.
TEST_F(CaptionEngineHostTest, GuessWithoutRecogniserIsDropped) {
  test::ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  // Only the recogniser needs this file, so the detector can still be created and the host keeps
  // identifying.
  base::DeleteFile(dir.Join("encoder.int8.onnx"));
  Create("auto:ta", dir.path());
  EXPECT_EQ(host_->state(), State::kIdentifying);
  EXPECT_TRUE(guesses_.empty());
  EXPECT_EQ(host_->recognizer_for_testing(), nullptr);
  EXPECT_EQ(failures_, 0);
}

// The page's sample rate is outside input: absurd rates are dropped without
// work.
TEST_F(CaptionEngineHostTest, AbsurdRatesAreIgnored) {
  Create("hi");
  // 2000 samples at 2 MHz, then 4000 samples at 4 kHz: the resampler yields nothing for either, so
  // Feed returns before it reaches the recogniser.
  Feed(Level(kHindi, 0.001, 1, 2000000), 1, 2000000);
  Feed(Level(kHindi, 1.0, 1, 4000), 1, 4000);
  EXPECT_EQ(host_->recognizer_for_testing()->buffered_samples_for_testing(),
            0u);
  Feed({});
  EXPECT_EQ(host_->state(), State::kRecognising);
}

}  // namespace
}  // namespace welm_captions
