/*
 * Groups judged audio windows into speech segments with a small state machine. A window at or
 * above the threshold opens a segment, and each later window is tested for a long enough silence,
 * then for excess length, then for a due draft. At most one event leaves per call, so a closing or
 * cutting window gives no draft. Times must not go backwards.
 */
#include "components/welm_captions/speech_segmenter.h"

#include <algorithm>

namespace welm_captions {

namespace {

constexpr float kSpeechThreshold = 0.5f;
constexpr double kPreRoll = 0.3;
constexpr double kHangOver = 0.5;
constexpr double kTail = 0.2;
constexpr double kShortestSegment = 0.3;
constexpr double kShortestCut = 1.0;

SegmentEvent Event(int32_t kind, double start, double end) {
  return SegmentEvent{kind, start, end};
}

}  // namespace

SpeechSegmenter::SpeechSegmenter(double draft_interval,
                                 double maximum_segment,
                                 bool drafts_off)
    : draft_interval_(draft_interval),
      maximum_segment_(maximum_segment),
      drafts_off_(drafts_off) {}

SpeechSegmenter::~SpeechSegmenter() = default;

SegmentEvent SpeechSegmenter::Push(double t, float p) {
  if (p >= kSpeechThreshold) {
    last_speech_ = t;
    if (!in_speech_) {
      in_speech_ = true;
      segment_start_ = std::max(t - kPreRoll, 0.0);
      // Opening counts as a draft, so the first real one comes a full interval later.
      last_draft_ = t;
      history_.clear();
    }
  } else if (!in_speech_) {
    return SegmentEvent();
  }
  history_.push_back({t, p});

  if (t - last_speech_ >= kHangOver) {
    in_speech_ = false;
    // After a cut in trailing silence this end can lie before the segment start; the length test
    // then drops the segment.
    const double end = last_speech_ + kTail;
    return end - segment_start_ >= kShortestSegment
               ? Event(SegmentEvent::kFinal, segment_start_, end)
               : SegmentEvent();
  }
  if (t - segment_start_ >= maximum_segment_) {
    double cut = t;
    float lowest = 0;
    bool found = false;
    for (const Entry& entry : history_) {
      // Candidates lie in the last half of the maximum length and at least 1 s after the start. On
      // equal probabilities the earliest wins; with no candidate the cut is at t.
      if (entry.time >= t - maximum_segment_ / 2 &&
          entry.time >= segment_start_ + kShortestCut &&
          (!found || entry.probability < lowest)) {
        found = true;
        lowest = entry.probability;
        cut = entry.time;
      }
    }
    const double start = segment_start_;
    segment_start_ = cut;
    // The segment stays open from the cut, so only later windows may compete for the next one.
    std::erase_if(history_,
                  [cut](const Entry& entry) { return entry.time <= cut; });
    return cut - start >= kShortestSegment
               ? Event(SegmentEvent::kFinal, start, cut)
               : SegmentEvent();
  }
  if (drafts_off_ || t - last_draft_ < draft_interval_) {
    return SegmentEvent();
  }
  last_draft_ = t;
  return t - segment_start_ >= kShortestSegment
             ? Event(SegmentEvent::kDraft, segment_start_, t)
             : SegmentEvent();
}

std::optional<SegmentEvent> SpeechSegmenter::Flush(double t) {
  if (!in_speech_) {
    return std::nullopt;
  }
  in_speech_ = false;
  if (t - segment_start_ < kShortestSegment) {
    return std::nullopt;
  }
  return Event(SegmentEvent::kFinal, segment_start_, t);
}

}  // namespace welm_captions
