// Turns a continuous 16 kHz mono stream of one speaker into caption results:
// voice activity on 32 ms frames, a segmenter that decides when a draft or a
// final is due, and CTC decoding of the segment's audio. Owned by the caption
// engine host and used on its sequence; the expensive engine is shared by every
// recogniser of the process through RecognizerEngineCache.
#ifndef COMPONENTS_WELM_CAPTIONS_STREAMING_RECOGNIZER_H_
#define COMPONENTS_WELM_CAPTIONS_STREAMING_RECOGNIZER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/synchronization/lock.h"
#include "base/thread_annotations.h"
#include "components/welm_captions/resample_to_16k_mono.h"

namespace welm_captions {

class CtcSpeechEngine;
class OrtRuntime;
class SileroVad;
class SpeechSegmenter;

struct RecognitionResult {
  bool is_final = false;
  std::string text;
};

struct RecognizerConfig {
  int32_t intra_op_threads = 2;
  double draft_interval = 0.8;
  double maximum_segment = 5.0;
  bool drafts_off = false;
};

// One engine per {models directory, runtime library path}, shared by reference
// count. The cache lock guards the map and the counts and is never held while a
// decode lock is taken.
class RecognizerEngineCache {
 public:
  struct Entry {
    Entry();
    ~Entry();

    base::FilePath models_directory;
    base::FilePath runtime_library_path;
    int32_t reference_count = 0;
    std::unique_ptr<OrtRuntime> runtime;
    std::unique_ptr<CtcSpeechEngine> engine;
    // Held around every recognition and every VAD creation on this entry's
    // runtime.
    std::unique_ptr<base::Lock> decode_lock;
  };

  static RecognizerEngineCache& GetInstance();

  RecognizerEngineCache();
  RecognizerEngineCache(const RecognizerEngineCache&) = delete;
  RecognizerEngineCache& operator=(const RecognizerEngineCache&) = delete;
  ~RecognizerEngineCache();

  // A counted entry, loading the runtime and the engine when none exists; null
  // when either fails.
  Entry* Acquire(const base::FilePath& models_directory,
                 const base::FilePath& runtime_library_path,
                 int32_t intra_op_threads);
  // The last release destroys the engine, the decode lock and then the runtime.
  void Release(Entry* entry);

  int32_t ReferenceCountForTesting(const base::FilePath& models_directory,
                                   const base::FilePath& runtime_library_path);

 private:
  using Key = std::pair<base::FilePath, base::FilePath>;

  base::Lock lock_;
  std::map<Key, std::unique_ptr<Entry>> entries_ GUARDED_BY(lock_);
};

class StreamingRecognizer {
 public:
  using ResultCallback =
      base::RepeatingCallback<void(const RecognitionResult& result)>;

  static std::unique_ptr<StreamingRecognizer> Create(
      const base::FilePath& models_directory,
      const base::FilePath& runtime_library_path,
      const RecognizerConfig& config);

  StreamingRecognizer(const StreamingRecognizer&) = delete;
  StreamingRecognizer& operator=(const StreamingRecognizer&) = delete;
  // Destroys the VAD, then releases the engine entry.
  ~StreamingRecognizer();

  void Feed(const float* samples,
            int64_t count,
            int32_t channels,
            int32_t sample_rate,
            const ResultCallback& on_result);

  // Ends the open segment at the end of the stream and decodes it as a final.
  void Finish(const ResultCallback& on_result);

  // 0 "hi", 1 "ta", 2 "bn".
  void set_language_index(int32_t index) { language_index_ = index; }
  int32_t language_index() const { return language_index_; }

  size_t buffered_samples_for_testing() const { return audio_.size(); }
  int64_t buffer_start_for_testing() const { return buffer_start_; }
  size_t vad_frame_samples_for_testing() const { return vad_frame_.size(); }

 private:
  StreamingRecognizer(RecognizerEngineCache::Entry* entry,
                      std::unique_ptr<SileroVad> vad,
                      const RecognizerConfig& config);

  void DecodeSegment(bool is_final,
                     double start,
                     double end,
                     const ResultCallback& on_result);

  SEQUENCE_CHECKER(sequence_checker_);

  RecognizerEngineCache::Entry* const entry_;
  std::unique_ptr<SileroVad> vad_;
  const std::unique_ptr<SpeechSegmenter> segmenter_;
  int32_t language_index_ = 0;
  std::vector<float> audio_;
  int64_t buffer_start_ = 0;
  int64_t vad_clock_ = 0;
  std::vector<float> vad_frame_;
  ResamplerState resampler_state_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_STREAMING_RECOGNIZER_H_
