#include "components/welm_captions/streaming_recognizer.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedModelsDir;

// The fixture VAD judges a window by its peak amplitude: this noise is speech,
// zeros are silence.
std::vector<float> Speech(double seconds, uint32_t seed = 1) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
  std::vector<float> audio(static_cast<size_t>(seconds * 16000));
  for (float& sample : audio) {
    sample = noise(random);
  }
  return audio;
}

std::vector<float> Silence(double seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * 16000), 0.0f);
}

class StreamingRecognizerTest : public testing::Test {
 protected:
  std::unique_ptr<StreamingRecognizer> Create(
      const base::FilePath& models = test::FixtureModelsDir()) {
    return StreamingRecognizer::Create(models, test::OrtLibraryPath(),
                                       RecognizerConfig());
  }

  int32_t ReferenceCount(
      const base::FilePath& models = test::FixtureModelsDir()) {
    return RecognizerEngineCache::GetInstance().ReferenceCountForTesting(
        models, test::OrtLibraryPath());
  }

  void Feed(StreamingRecognizer& recognizer, const std::vector<float>& audio) {
    recognizer.Feed(audio.data(), audio.size(), 1, 16000, Collector());
  }

  StreamingRecognizer::ResultCallback Collector() {
    return base::BindRepeating(
        [](std::vector<RecognitionResult>* results,
           const RecognitionResult& result) { results->push_back(result); },
        base::Unretained(&results_));
  }

  std::vector<RecognitionResult> results_;
};

TEST_F(StreamingRecognizerTest, RecognisersShareOneEngine) {
  ASSERT_EQ(ReferenceCount(), 0);
  std::unique_ptr<StreamingRecognizer> first = Create();
  ASSERT_NE(first, nullptr);
  std::unique_ptr<StreamingRecognizer> second = Create();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ReferenceCount(), 2);
  first.reset();
  EXPECT_EQ(ReferenceCount(), 1);
  second.reset();
  EXPECT_EQ(ReferenceCount(), 0);
}

TEST_F(StreamingRecognizerTest, FailedCreationLeavesTheCountAlone) {
  ScopedModelsDir no_vad;
  no_vad.CopyAllFixtureModels();
  base::DeleteFile(no_vad.Join("silero_vad.onnx"));
  EXPECT_EQ(Create(no_vad.path()), nullptr);
  EXPECT_EQ(ReferenceCount(no_vad.path()), 0);

  ScopedModelsDir no_engine;
  no_engine.CopyAllFixtureModels();
  base::DeleteFile(no_engine.Join("vocab.json"));
  EXPECT_EQ(Create(no_engine.path()), nullptr);
  EXPECT_EQ(ReferenceCount(no_engine.path()), 0);

  EXPECT_EQ(StreamingRecognizer::Create(
                test::FixtureModelsDir(),
                base::FilePath("/nonexistent/libort.so"), RecognizerConfig()),
            nullptr);
}

TEST_F(StreamingRecognizerTest, VadFailureKeepsAnotherRecognisersEntry) {
  // Same key, but the VAD file vanishes between the two creations.
  ScopedModelsDir dir;
  dir.CopyAllFixtureModels();
  std::unique_ptr<StreamingRecognizer> shared = Create(dir.path());
  ASSERT_NE(shared, nullptr);
  base::DeleteFile(dir.Join("silero_vad.onnx"));
  EXPECT_EQ(Create(dir.path()), nullptr);
  EXPECT_EQ(ReferenceCount(dir.path()), 1);
}

TEST_F(StreamingRecognizerTest, DraftsThenAFinal) {
  std::unique_ptr<StreamingRecognizer> recognizer = Create();
  ASSERT_NE(recognizer, nullptr);
  Feed(*recognizer, Silence(0.5));
  Feed(*recognizer, Speech(2.0));
  EXPECT_FALSE(results_.empty());
  for (const RecognitionResult& result : results_) {
    EXPECT_FALSE(result.is_final);
    EXPECT_FALSE(result.text.empty());
  }
  // The hang-over may still bring a draft before the final.
  Feed(*recognizer, Silence(1.0));
  ASSERT_FALSE(results_.empty());
  EXPECT_TRUE(results_.back().is_final);
  EXPECT_EQ(std::count_if(results_.begin(), results_.end(),
                          [](const RecognitionResult& result) {
                            return result.is_final;
                          }),
            1);
}

TEST_F(StreamingRecognizerTest, FinishClosesTheOpenSegment) {
  std::unique_ptr<StreamingRecognizer> recognizer = Create();
  ASSERT_NE(recognizer, nullptr);
  recognizer->set_language_index(2);
  Feed(*recognizer, Speech(0.7));
  recognizer->Finish(Collector());
  ASSERT_FALSE(results_.empty());
  EXPECT_TRUE(results_.back().is_final);
  // Bengali tokens: U+0980..U+09FF are three UTF-8 bytes starting E0 A6 or E0
  // A7.
  EXPECT_EQ(static_cast<unsigned char>(results_.back().text[1]) & 0xFE, 0xA6);
  results_.clear();
  recognizer->Finish(Collector());
  EXPECT_TRUE(results_.empty());
}

// The segmenter never closes a segment under 0.3 s, so a decode shorter than
// a quarter second comes only from a segment that began before the trimmed
// buffer. One long segment of speech holds a single silent window; the trim
// leaves it `length` samples into the buffer, and the cut at the maximum
// segment falls at its end: what is decoded is `length` samples long.
TEST_F(StreamingRecognizerTest, SegmentUnderAQuarterSecondIsNotDecoded) {
  constexpr int64_t kWindow = 512;
  constexpr int64_t kKept = 192000;
  const struct {
    int64_t length;
    bool decoded;
  } kCases[] = {{3200, false}, {4000, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    results_.clear();
    RecognizerConfig config;
    config.drafts_off = true;
    config.maximum_segment = 24.2;
    std::unique_ptr<StreamingRecognizer> recognizer =
        StreamingRecognizer::Create(test::FixtureModelsDir(),
                                    test::OrtLibraryPath(), config);
    ASSERT_NE(recognizer, nullptr);

    // The first feed ends just past 24 s, so that the trim keeps its last
    // 192000 samples and the silent window ends `length` samples after them.
    int64_t fed = 384000 + 1;
    while ((fed - kKept + c.length) % kWindow != 0) {
      ++fed;
    }
    const int64_t silent_end = fed - kKept + c.length;
    std::vector<float> audio = Speech(fed / 16000.0 + 1);
    audio.resize(fed);
    std::fill(audio.begin() + (silent_end - kWindow),
              audio.begin() + silent_end, 0.0f);
    Feed(*recognizer, audio);
    ASSERT_EQ(recognizer->buffer_start_for_testing(), fed - kKept);
    ASSERT_TRUE(results_.empty());

    // Speech up to the first window at the maximum segment length cuts the
    // segment at the silent window.
    const int64_t cut_at =
        (static_cast<int64_t>(24.2 * 16000) / kWindow + 1) * kWindow;
    std::vector<float> more = Speech(1.0, /*seed=*/2);
    more.resize(cut_at - fed);
    Feed(*recognizer, more);
    ASSERT_EQ(recognizer->vad_frame_samples_for_testing(), 0u);
    if (c.decoded) {
      ASSERT_EQ(results_.size(), 1u);
      EXPECT_TRUE(results_[0].is_final);
    } else {
      EXPECT_TRUE(results_.empty());
    }
  }
}

TEST_F(StreamingRecognizerTest, PartialFramesWait) {
  std::unique_ptr<StreamingRecognizer> recognizer = Create();
  ASSERT_NE(recognizer, nullptr);
  std::vector<float> audio = Speech(0.03);
  Feed(*recognizer, audio);
  EXPECT_EQ(recognizer->vad_frame_samples_for_testing(), audio.size());
  EXPECT_EQ(recognizer->buffered_samples_for_testing(), audio.size());
  recognizer->Finish(Collector());
  EXPECT_TRUE(results_.empty());
}

TEST_F(StreamingRecognizerTest, BufferIsTrimmedPastTwentyFourSeconds) {
  std::unique_ptr<StreamingRecognizer> recognizer = Create();
  ASSERT_NE(recognizer, nullptr);
  Feed(*recognizer, Silence(24.0));
  EXPECT_EQ(recognizer->buffered_samples_for_testing(), 384000u);
  EXPECT_EQ(recognizer->buffer_start_for_testing(), 0);
  Feed(*recognizer, std::vector<float>(1, 0.0f));
  EXPECT_EQ(recognizer->buffered_samples_for_testing(), 192000u);
  EXPECT_EQ(recognizer->buffer_start_for_testing(), 192001);
  // Speech after the trim is still found at its stream position.
  Feed(*recognizer, Speech(1.0));
  Feed(*recognizer, Silence(1.0));
  ASSERT_FALSE(results_.empty());
  EXPECT_TRUE(results_.back().is_final);
}

// Other rates and channel counts are converted before the VAD sees them.
TEST_F(StreamingRecognizerTest, FeedsResampledAudio) {
  std::unique_ptr<StreamingRecognizer> recognizer = Create();
  ASSERT_NE(recognizer, nullptr);
  std::vector<float> stereo(48000 * 2 * 2);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
  for (size_t i = 0; i < stereo.size(); i += 2) {
    stereo[i] = stereo[i + 1] = noise(random);
  }
  recognizer->Feed(stereo.data(), stereo.size(), 2, 48000, Collector());
  EXPECT_GT(recognizer->buffered_samples_for_testing(), 31000u);
  EXPECT_LE(recognizer->buffered_samples_for_testing(), 32000u);
  EXPECT_FALSE(results_.empty());
}

// Recognisers of different streams run on different threads at once and share
// the engine: their creation, decoding and release must not race.
TEST_F(StreamingRecognizerTest, ConcurrentStreamsShareTheEngine) {
  std::vector<std::thread> threads;
  std::atomic<int> results{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &results] {
      for (int round = 0; round < 2; ++round) {
        std::unique_ptr<StreamingRecognizer> recognizer =
            StreamingRecognizer::Create(test::FixtureModelsDir(),
                                        test::OrtLibraryPath(),
                                        RecognizerConfig());
        ASSERT_NE(recognizer, nullptr);
        recognizer->set_language_index(t % 3);
        const std::vector<float> audio = Speech(1.0, t + 1);
        recognizer->Feed(
            audio.data(), audio.size(), 1, 16000,
            base::BindRepeating([](std::atomic<int>* results,
                                   const RecognitionResult&) { ++*results; },
                                base::Unretained(&results)));
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_GT(results.load(), 0);
  EXPECT_EQ(ReferenceCount(), 0);
}

}  // namespace
}  // namespace welm_captions
