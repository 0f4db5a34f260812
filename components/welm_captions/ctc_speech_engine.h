// Turns one stretch of 16 kHz mono speech into Hindi, Tamil or Bengali text
// with one multilingual encoder and CTC decoder, restricting the decoding to
// one language's tokens. Keeps no state between calls; calls must not overlap
// (the engine cache's decode lock serialises them).
#ifndef COMPONENTS_WELM_CAPTIONS_CTC_SPEECH_ENGINE_H_
#define COMPONENTS_WELM_CAPTIONS_CTC_SPEECH_ENGINE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace welm_captions {

class LogMelFrontEnd;
class OrtRuntime;
class OrtSession;

class CtcSpeechEngine {
 public:
  struct Language {
    Language();
    Language(Language&&);
    ~Language();

    // Joint-vocabulary positions the language may emit, ascending.
    std::vector<int32_t> allowed_ids;
    // tokens[k] is the text of allowed_ids[k].
    std::vector<std::string> tokens;
  };

  static std::unique_ptr<CtcSpeechEngine> Create(
      OrtRuntime& runtime,
      const base::FilePath& models_directory,
      int intra_op_threads);

  CtcSpeechEngine(const CtcSpeechEngine&) = delete;
  CtcSpeechEngine& operator=(const CtcSpeechEngine&) = delete;
  ~CtcSpeechEngine();

  // `language_index`: 0 "hi", 1 "ta", 2 "bn". Empty when nothing is recognised
  // or a run fails.
  std::string Recognize(const float* samples,
                        int64_t count,
                        int language_index);

 private:
  CtcSpeechEngine(std::unique_ptr<LogMelFrontEnd> front_end,
                  std::unique_ptr<OrtSession> encoder,
                  std::unique_ptr<OrtSession> decoder,
                  std::map<std::string, Language> languages,
                  int32_t blank);

  const std::unique_ptr<LogMelFrontEnd> front_end_;
  const std::unique_ptr<OrtSession> encoder_;
  const std::unique_ptr<OrtSession> decoder_;
  const std::map<std::string, Language> languages_;
  const int32_t blank_;
};

class ModelPackReader;

// The languages of the reader's "vocab.json" and "language_masks.json", by
// code; none when either is unreadable or a language's tokens and mask
// disagree or hold no more than `blank` tokens.
std::optional<std::map<std::string, CtcSpeechEngine::Language>>
ReadCtcLanguages(ModelPackReader& reader, int32_t blank);

// Greedy CTC decoding of `frames` rows of `width` log-probabilities restricted
// to the language's allowed ids; "▁" becomes a space and the ends are trimmed.
// Empty, with an error line, when an allowed id lies outside the rows.
std::string CtcGreedyDecode(const float* logprobs,
                            int64_t frames,
                            int64_t width,
                            const CtcSpeechEngine::Language& language,
                            int32_t blank);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_CTC_SPEECH_ENGINE_H_
