/*
 * Drives the segmenter with made-up times and probabilities, without audio or a model, and checks
 * the kind and bounds of the events that come back. The cases cover opening, closing after
 * silence, dropping short segments, forced cuts and the pace of drafts.
 */
#include "components/welm_captions/speech_segmenter.h"

#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// One 512-sample window at 16 kHz: 512 / 16000 = 0.032 s.
constexpr double kStep = 0.032;

void ExpectEvent(const SegmentEvent& event,
                 int32_t kind,
                 double start,
                 double end) {
  EXPECT_EQ(event.kind, kind);
  EXPECT_NEAR(event.start, start, 1e-9);
  EXPECT_NEAR(event.end, end, 1e-9);
}

TEST(SpeechSegmenterTest, HalfIsSpeechAndPreRollStopsAtZero) {
  SpeechSegmenter segmenter(0.8, 5.0, true);
  EXPECT_EQ(segmenter.Push(0.05, 0.49f).kind, SegmentEvent::kNone);
  // Opens a segment although no event is returned: 0.1 - 0.3 is negative, so the start is held at
  // 0. The flush then ends at its own time, without the 0.2 s tail.
  EXPECT_EQ(segmenter.Push(0.1, 0.5f).kind, SegmentEvent::kNone);
  std::optional<SegmentEvent> flushed = segmenter.Flush(0.6);
  ASSERT_TRUE(flushed);
  ExpectEvent(*flushed, SegmentEvent::kFinal, 0.0, 0.6);
}

TEST(SpeechSegmenterTest, HangOverClosesWithTail) {
  {
    SpeechSegmenter segmenter(0.8, 5.0, true);
    segmenter.Push(2.0, 0.9f);
    EXPECT_EQ(segmenter.Push(2.4, 0.1f).kind, SegmentEvent::kNone);
    // Silence has lasted 2.5 - 2.0 = 0.5 s, just enough to close. The bounds are 2.0 - 0.3 = 1.7
    // and 2.0 + 0.2 = 2.2, not the time of this call.
    ExpectEvent(segmenter.Push(2.5, 0.1f), SegmentEvent::kFinal, 1.7, 2.2);
    EXPECT_FALSE(segmenter.Flush(2.6));
  }
  {
    SpeechSegmenter segmenter(0.8, 5.0, true);
    segmenter.Push(2.0, 0.9f);
    segmenter.Push(2.1, 0.9f);
    // The second speech window restarts the wait: 2.55 - 2.1 is only 0.45 s.
    EXPECT_EQ(segmenter.Push(2.55, 0.0f).kind, SegmentEvent::kNone);
    ExpectEvent(segmenter.Push(2.6, 0.0f), SegmentEvent::kFinal, 1.7, 2.3);
  }
}

TEST(SpeechSegmenterTest, ShortSegmentsCloseSilently) {
  SpeechSegmenter segmenter(0.8, 5.0, true);
  // Opens at 0.0 (pre-roll clipped), closes at 0.05 + 0.2: shorter than 0.3 s.
  segmenter.Push(0.05, 1.0f);
  EXPECT_EQ(segmenter.Push(0.55, 0.0f).kind, SegmentEvent::kNone);
  EXPECT_FALSE(segmenter.Flush(1.0));

  segmenter.Push(3.0, 1.0f);
  EXPECT_FALSE(segmenter.Flush(2.9));  // 0.2 s after the start of 2.7.
  EXPECT_FALSE(segmenter.Flush(3.5));  // Closed by the flush before.
}

TEST(SpeechSegmenterTest, ForcedCutAtLeastLikelyPoint) {
  SpeechSegmenter segmenter(0.8, 5.0, true);
  double t = 0;
  SegmentEvent event;
  // Continuous speech from 0; a dip at 3.2 s and a deeper one at 0.8 s (too
  // early to cut at).
  for (int i = 1; event.kind == SegmentEvent::kNone; ++i) {
    t = i * kStep;
    float p = 0.9f;
    if (std::abs(t - 3.2) < 1e-6 + kStep / 2) {
      p = 0.6f;
    } else if (std::abs(t - 0.8) < kStep / 2) {
      p = 0.51f;
    }
    event = segmenter.Push(t, p);
  }
  EXPECT_GE(t, 5.0);
  EXPECT_LT(t, 5.0 + kStep);
  EXPECT_EQ(event.kind, SegmentEvent::kFinal);
  EXPECT_NEAR(event.start, 0.0, 1e-9);
  EXPECT_NEAR(event.end, 3.2, kStep / 2);
  // The segment goes on from the cut; the next flush closes it there.
  std::optional<SegmentEvent> rest = segmenter.Flush(t + 1.0);
  ASSERT_TRUE(rest);
  EXPECT_NEAR(rest->start, event.end, 1e-9);
}

TEST(SpeechSegmenterTest, CutFallsOnNowWithoutCandidates) {
  // With a maximum of 0.6 s no entry can lie 1.0 s after the start.
  SpeechSegmenter segmenter(0.8, 0.6, true);
  EXPECT_EQ(segmenter.Push(0.4, 1.0f).kind,
            SegmentEvent::kNone);  // Opens at 0.1.
  // 0.8 - 0.1 = 0.7 s exceeds the maximum, but a candidate would have to be at 1.1 s or later, so
  // the cut is made at the current time.
  ExpectEvent(segmenter.Push(0.8, 0.6f), SegmentEvent::kFinal, 0.1, 0.8);
  ExpectEvent(segmenter.Push(1.5, 1.0f), SegmentEvent::kFinal, 0.8, 1.5);
}

TEST(SpeechSegmenterTest, CutHistoryKeepsOnlyLaterEntries) {
  SpeechSegmenter segmenter(0.8, 2.0, true);
  segmenter.Push(0.3, 0.9f);  // Opens at 0.0.
  // These windows are more than 0.5 s apart in places, yet none closes the segment: each counts as
  // speech and renews the last speech time before the silence is measured.
  segmenter.Push(1.0, 0.9f);
  segmenter.Push(1.2, 0.7f);
  segmenter.Push(1.6, 0.8f);
  // Candidates start at 1.0 s, and 0.7 at 1.2 s is the lowest of them.
  ExpectEvent(segmenter.Push(2.0, 0.9f), SegmentEvent::kFinal, 0.0, 1.2);
  // Next cut: from 1.2, due at 3.2; candidates at or after 2.2.
  segmenter.Push(2.5, 0.55f);
  segmenter.Push(2.9, 0.75f);
  ExpectEvent(segmenter.Push(3.2, 0.9f), SegmentEvent::kFinal, 1.2, 2.5);
}

TEST(SpeechSegmenterTest, DraftsAtMostOncePerInterval) {
  SpeechSegmenter segmenter(0.8, 100.0, false);
  std::vector<double> drafts;
  for (int i = 1; i <= 100; ++i) {
    // The segment opens at 1.032 s, so its drafts start at 0.732 s. The 3.2 s of speech stay far
    // below the 100 s maximum, so no final can come.
    const double t = 1.0 + i * kStep;
    SegmentEvent event = segmenter.Push(t, 0.9f);
    if (event.kind == SegmentEvent::kDraft) {
      EXPECT_NEAR(event.start, 1.0 + kStep - 0.3, 1e-9);
      EXPECT_NEAR(event.end, t, 1e-9);
      drafts.push_back(t);
    }
    EXPECT_NE(event.kind, SegmentEvent::kFinal);
  }
  ASSERT_GE(drafts.size(), 3u);
  EXPECT_GE(drafts[0] - (1.0 + kStep), 0.8 - 1e-9);
  for (size_t i = 1; i < drafts.size(); ++i) {
    EXPECT_GE(drafts[i] - drafts[i - 1], 0.8 - 1e-9);
    // A draft can only fall on a window, so it may be up to one step late.
    EXPECT_LT(drafts[i] - drafts[i - 1], 0.8 + kStep);
  }

  SpeechSegmenter silent(0.8, 100.0, true);
  for (int i = 1; i <= 100; ++i) {
    EXPECT_NE(silent.Push(i * kStep, 0.9f).kind, SegmentEvent::kDraft);
  }
}

}  // namespace
}  // namespace welm_captions
