// Turns a series of (time, speech probability) pairs into drafts (the open
// segment so far) and finals (closed segments), with a pre-roll before speech,
// a hang-over after it and forced cuts of long segments. One per stream, used
// on its sequence only.
#ifndef COMPONENTS_WELM_CAPTIONS_SPEECH_SEGMENTER_H_
#define COMPONENTS_WELM_CAPTIONS_SPEECH_SEGMENTER_H_

#include <cstdint>
#include <optional>
#include <vector>

namespace welm_captions {

struct SegmentEvent {
  static constexpr int32_t kNone = 0;
  static constexpr int32_t kDraft = 1;
  static constexpr int32_t kFinal = 2;

  int32_t kind = kNone;
  double start = 0;  // Seconds of stream time.
  double end = 0;
};

class SpeechSegmenter {
 public:
  SpeechSegmenter(double draft_interval,
                  double maximum_segment,
                  bool drafts_off);
  SpeechSegmenter(const SpeechSegmenter&) = delete;
  SpeechSegmenter& operator=(const SpeechSegmenter&) = delete;
  ~SpeechSegmenter();

  // `time` is the end of the window just judged, in seconds of stream time.
  SegmentEvent Push(double time, float probability);

  // Closes the open segment at `time`; a final when it is long enough.
  std::optional<SegmentEvent> Flush(double time);

 private:
  struct Entry {
    double time;
    float probability;
  };

  const double draft_interval_;
  const double maximum_segment_;
  const bool drafts_off_;
  bool in_speech_ = false;
  double segment_start_ = 0;
  double last_speech_ = 0;
  double last_draft_ = 0;
  std::vector<Entry> history_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_SPEECH_SEGMENTER_H_
