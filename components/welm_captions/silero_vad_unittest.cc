#include "components/welm_captions/silero_vad.h"

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/speech_segmenter.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedModelsDir;

class SileroVadTest : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = OrtRuntime::Load(test::OrtLibraryPath());
    ASSERT_NE(runtime_, nullptr);
  }

  std::unique_ptr<OrtRuntime> runtime_;
};

TEST_F(SileroVadTest, MissingModelMakesNoVad) {
  ScopedModelsDir dir;
  EXPECT_EQ(SileroVad::Create(*runtime_, dir.path()), nullptr);
}

// The fixture model answers with the peak amplitude of the window itself, so
// the probabilities show that the window (not the context) is judged.
TEST_F(SileroVadTest, FixtureModelJudgesTheWindow) {
  std::unique_ptr<SileroVad> vad =
      SileroVad::Create(*runtime_, test::FixtureModelsDir());
  ASSERT_NE(vad, nullptr);
  std::vector<float> window(kVadWindow, 0.0f);
  window[100] = 0.7f;
  EXPECT_FLOAT_EQ(vad->Process(window.data()), 0.7f);
  window[100] = -2.0f;
  EXPECT_FLOAT_EQ(vad->Process(window.data()), 1.0f);
  window.assign(kVadWindow, 0.0f);
  EXPECT_FLOAT_EQ(vad->Process(window.data()), 0.0f);
}

// A model that cannot be run for these inputs yields 0 rather than a stale or
// garbage value.
TEST_F(SileroVadTest, FailedRunGivesZero) {
  ScopedModelsDir dir;
  dir.CopyFrom({"echo.onnx"}, test::FixtureTestModelsDir());
  base::Move(dir.Join("echo.onnx"), dir.Join(kVadModelFile));
  std::unique_ptr<SileroVad> vad = SileroVad::Create(*runtime_, dir.path());
  ASSERT_NE(vad, nullptr);
  std::vector<float> window(kVadWindow, 0.9f);
  test::ScopedLogCapture log;
  EXPECT_EQ(vad->Process(window.data()), 0.0f);
  EXPECT_EQ(log.CountContaining("ONNX Runtime: "), 1);
}

struct Interval {
  double start;
  double end;
};

// The real Silero VAD v5 model and the segmenter over espeak-ng speech in four
// languages with silences between: the segments cover the speech and none lies
// in a silence.
TEST_F(SileroVadTest, RealModelSegmentsRealSpeech) {
  ScopedModelsDir dir;
  base::CopyFile(test::SileroVadModelPath(), dir.Join(kVadModelFile));
  std::unique_ptr<SileroVad> vad = SileroVad::Create(*runtime_, dir.path());
  ASSERT_NE(vad, nullptr);

  const std::vector<float> audio =
      test::ReadFloats(test::FixtureSpeechDir().Append("speech_16k.f32"));
  std::optional<base::Value::Dict> layout = base::JSONReader::ReadDict(
      test::ReadText(test::FixtureSpeechDir().Append("speech.json")));
  ASSERT_TRUE(layout);
  const base::Value::List* clip_list = layout->FindList("clips");
  ASSERT_TRUE(clip_list);
  std::vector<Interval> clips;
  for (const base::Value& clip : *clip_list) {
    clips.push_back({*clip.GetDict().FindDouble("start"),
                     *clip.GetDict().FindDouble("end")});
  }
  ASSERT_EQ(clips.size(), 4u);

  SpeechSegmenter segmenter(0.8, 5.0, /*drafts_off=*/true);
  std::vector<Interval> segments;
  size_t position = 0;
  for (; position + kVadWindow <= audio.size(); position += kVadWindow) {
    const double time = static_cast<double>(position + kVadWindow) / 16000;
    SegmentEvent event = segmenter.Push(time, vad->Process(&audio[position]));
    if (event.kind == SegmentEvent::kFinal) {
      segments.push_back({event.start, event.end});
    }
  }
  if (std::optional<SegmentEvent> last = segmenter.Flush(position / 16000.0)) {
    segments.push_back({last->start, last->end});
  }
  ASSERT_FALSE(segments.empty());

  // Pre-roll 0.3 s before the first speech window and the hang-over tail 0.2 s
  // after the last, with two windows of judgement before and five after (the
  // model's probability decays over a few windows once speech stops); the
  // silences between the clips are 2 s long.
  constexpr double kBefore = 0.3 + 0.064;
  constexpr double kAfter = 0.2 + 0.16;
  for (const Interval& segment : segments) {
    bool inside = false;
    for (const Interval& clip : clips) {
      inside |= segment.start >= clip.start - kBefore &&
                segment.end <= clip.end + kAfter;
    }
    EXPECT_TRUE(inside) << "segment " << segment.start << ".." << segment.end
                        << " reaches into a silence";
  }
  for (const Interval& clip : clips) {
    double covered = 0;
    for (const Interval& segment : segments) {
      covered += std::max(0.0, std::min(segment.end, clip.end) -
                                   std::max(segment.start, clip.start));
    }
    EXPECT_GT(covered, 0.9 * (clip.end - clip.start))
        << "clip " << clip.start << ".." << clip.end;
  }
}

}  // namespace
}  // namespace welm_captions
