/*
 * Turns live audio into draft and final captions, sharing one loaded runtime and recognition
 * engine among the recognisers that use the same models and library. Create takes a counted
 * reference to a cache entry and the destructor gives it back. In between, Feed resamples into a
 * rolling buffer, has each full window judged for speech and decodes whatever segment the
 * segmenter reports; Finish closes the segment still open. Segment times are stream positions,
 * mapped onto the buffer through the position of its first sample. Each recogniser stays on one
 * sequence, while the cache and the engine are guarded by locks.
 */
#include "components/welm_captions/streaming_recognizer.h"

#include <algorithm>

#include "base/no_destructor.h"
#include "components/welm_captions/ctc_speech_engine.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/silero_vad.h"
#include "components/welm_captions/speech_segmenter.h"

namespace welm_captions {

namespace {

// The gap between the two sizes keeps trimming rare: after a trim, more than 12 s of new audio
// must arrive before the next. The part kept must reach back to the start of an open segment, or
// DecodeSegment loses its beginning.
constexpr size_t kBufferLimit = 384000;  // 24 s.
constexpr size_t kBufferKept = 192000;   // 12 s.
// 0.25 s at 16 kHz; shorter pieces are not sent to the engine.
constexpr int64_t kShortestDecode = 4000;

}  // namespace

RecognizerEngineCache::Entry::Entry() = default;

RecognizerEngineCache::Entry::~Entry() {
  // The engine was created from the runtime, so it goes first and the runtime last, whatever order
  // the fields are declared in.
  engine.reset();
  decode_lock.reset();
  runtime.reset();
}

// static
RecognizerEngineCache& RecognizerEngineCache::GetInstance() {
  static base::NoDestructor<RecognizerEngineCache> instance;
  return *instance;
}

RecognizerEngineCache::RecognizerEngineCache() = default;
RecognizerEngineCache::~RecognizerEngineCache() = default;

RecognizerEngineCache::Entry* RecognizerEngineCache::Acquire(
    const base::FilePath& models_directory,
    const base::FilePath& runtime_library_path,
    int32_t intra_op_threads) {
  // Held through the slow load as well, so two callers with the same key cannot both load; callers
  // with other keys wait too.
  base::AutoLock auto_lock(lock_);
  // The thread count is not part of the key: a later caller with another count shares the engine
  // built with the first caller's.
  const Key key(models_directory, runtime_library_path);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    ++it->second->reference_count;
    return it->second.get();
  }
  // Stays out of the map until it is complete, so a failed load frees it on return and the next
  // call tries afresh.
  auto entry = std::make_unique<Entry>();
  entry->runtime = OrtRuntime::Load(runtime_library_path);
  if (!entry->runtime) {
    return nullptr;
  }
  entry->engine = CtcSpeechEngine::Create(*entry->runtime, models_directory,
                                          intra_op_threads);
  if (!entry->engine) {
    return nullptr;
  }
  entry->models_directory = models_directory;
  entry->runtime_library_path = runtime_library_path;
  entry->reference_count = 1;
  entry->decode_lock = std::make_unique<base::Lock>();
  // Taken before the move. The map owns the entry through a pointer, so this address holds until
  // the last reference is released.
  Entry* raw = entry.get();
  entries_.emplace(key, std::move(entry));
  return raw;
}

void RecognizerEngineCache::Release(Entry* entry) {
  base::AutoLock auto_lock(lock_);
  // With two recognisers the first release leaves 1 and returns; the second reaches 0 and removes
  // the entry.
  if (--entry->reference_count > 0) {
    return;
  }
  // Destroyed under the lock, so a concurrent Acquire of the same key loads a
  // fresh runtime only after this one is gone.
  entries_.erase(Key(entry->models_directory, entry->runtime_library_path));
}

int32_t RecognizerEngineCache::ReferenceCountForTesting(
    const base::FilePath& models_directory,
    const base::FilePath& runtime_library_path) {
  base::AutoLock auto_lock(lock_);
  auto it = entries_.find(Key(models_directory, runtime_library_path));
  return it == entries_.end() ? 0 : it->second->reference_count;
}

// static
std::unique_ptr<StreamingRecognizer> StreamingRecognizer::Create(
    const base::FilePath& models_directory,
    const base::FilePath& runtime_library_path,
    const RecognizerConfig& config) {
  RecognizerEngineCache& cache = RecognizerEngineCache::GetInstance();
  RecognizerEngineCache::Entry* entry = cache.Acquire(
      models_directory, runtime_library_path, config.intra_op_threads);
  if (!entry) {
    return nullptr;
  }
  std::unique_ptr<SileroVad> vad;
  {
    // Keeps session creation apart from decoding by recognisers on the same entry. The scope must
    // end before Release below, which may destroy the entry together with this lock.
    base::AutoLock decode_lock(*entry->decode_lock);
    vad = SileroVad::Create(*entry->runtime, models_directory);
  }
  if (!vad) {
    cache.Release(entry);
    return nullptr;
  }
  return std::unique_ptr<StreamingRecognizer>(
      new StreamingRecognizer(entry, std::move(vad), config));
}

StreamingRecognizer::StreamingRecognizer(RecognizerEngineCache::Entry* entry,
                                         std::unique_ptr<SileroVad> vad,
                                         const RecognizerConfig& config)
    : entry_(entry),
      vad_(std::move(vad)),
      segmenter_(std::make_unique<SpeechSegmenter>(config.draft_interval,
                                                   config.maximum_segment,
                                                   config.drafts_off)) {
  vad_frame_.reserve(kVadWindow);
}

StreamingRecognizer::~StreamingRecognizer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The VAD was made from the entry's runtime, which Release may destroy. Left to ordinary member
  // destruction, it would go only after that.
  vad_.reset();
  RecognizerEngineCache::GetInstance().Release(entry_);
}

void StreamingRecognizer::Feed(const float* samples,
                               int64_t count,
                               int32_t channels,
                               int32_t sample_rate,
                               const ResultCallback& on_result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const size_t first_new = audio_.size();
  ResampleTo16kMono(resampler_state_, samples, count, channels, sample_rate,
                    audio_);
  // Only samples added by this call are visited. A partial window waits in vad_frame_: of 700
  // samples, 512 are judged and 188 stay for the next call.
  for (size_t i = first_new; i < audio_.size(); ++i) {
    vad_frame_.push_back(audio_[i]);
    if (vad_frame_.size() < kVadWindow) {
      continue;
    }
    // Advanced before Push, which expects the end of the window: the first one is reported at 512
    // / 16000 = 0.032 s.
    vad_clock_ += kVadWindow;
    const float probability = vad_->Process(vad_frame_.data());
    vad_frame_.clear();
    const SegmentEvent event =
        segmenter_->Push(static_cast<double>(vad_clock_) / 16000, probability);
    if (event.kind != SegmentEvent::kNone) {
      // Decoding reads the buffer by stream position, so `i` stays valid.
      DecodeSegment(event.kind == SegmentEvent::kFinal, event.start, event.end,
                    on_result);
    }
  }
  // Done after the loop, because erasing earlier would shift the samples under its index. With
  // 400000 samples held, 208000 are dropped and buffer_start_ moves up by the same amount; the two
  // must change together.
  if (audio_.size() > kBufferLimit) {
    const size_t dropped = audio_.size() - kBufferKept;
    audio_.erase(audio_.begin(), audio_.begin() + dropped);
    buffer_start_ += static_cast<int64_t>(dropped);
  }
}

void StreamingRecognizer::Finish(const ResultCallback& on_result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The clock counts judged windows only, so a last partial window does not lengthen the segment.
  if (std::optional<SegmentEvent> event =
          segmenter_->Flush(static_cast<double>(vad_clock_) / 16000)) {
    DecodeSegment(/*is_final=*/true, event->start, event->end, on_result);
  }
}

void StreamingRecognizer::DecodeSegment(bool is_final,
                                        double start,
                                        double end,
                                        const ResultCallback& on_result) {
  const int64_t buffer_end =
      buffer_start_ + static_cast<int64_t>(audio_.size());
  int64_t first = static_cast<int64_t>(start * 16000);
  const int64_t last = static_cast<int64_t>(end * 16000);
  // A start that was already trimmed away moves to the oldest sample held. With buffer_start_ at
  // 208000, a segment from 12.5 s to 15 s asks for 200000 to 240000 and gets 208000 to 240000, or
  // 2 s. If its end was trimmed too, first passes last and the length becomes 0.
  first = std::clamp(first, buffer_start_, buffer_end);
  const int64_t length = first > last ? 0 : std::min(buffer_end, last) - first;
  // Also protects the indexing below: a length of at least 4000 means that first lies inside the
  // buffer.
  if (length < kShortestDecode) {
    return;
  }
  std::string text;
  {
    // The engine is shared through the entry, so decodes take turns. The lock is released before
    // the callback runs, so a slow callback does not hold up other recognisers.
    base::AutoLock decode_lock(*entry_->decode_lock);
    text = entry_->engine->Recognize(&audio_[first - buffer_start_], length,
                                     language_index_);
  }
  // A segment without text is dropped silently, even a final one, so callers cannot count on a
  // result for each segment.
  if (!text.empty()) {
    on_result.Run(RecognitionResult{is_final, std::move(text)});
  }
}

}  // namespace welm_captions
