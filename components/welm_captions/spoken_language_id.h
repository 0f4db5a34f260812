// Spoken-language identification: the kind of every language code, the
// identification model over the speech heard so far, and the detector that
// turns it into interim guesses and one final decision. A detector is owned by
// the caption engine host and used on its sequence only; it loads its own
// runtime and shares nothing with the recognisers' engine cache.
#ifndef COMPONENTS_WELM_CAPTIONS_SPOKEN_LANGUAGE_ID_H_
#define COMPONENTS_WELM_CAPTIONS_SPOKEN_LANGUAGE_ID_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace welm_captions {

class OrtRuntime;
class OrtSession;
class SileroVad;

// 1: the own CTC recogniser; 2: the operating system's recogniser; 3: an Indic
// language without a recogniser; 4: anything else. Exact, case-sensitive match
// of the whole code.
int32_t LanguageKind(std::string_view code);

using LanguageProbabilities = std::map<std::string, double>;

struct LanguageDecision {
  int32_t kind = 0;
  std::string language;
};

// The labels of "lid_labels.txt": one a line, trimmed, blank lines skipped.
std::vector<std::string> ParseLidLabels(std::string_view text);

// Softmax of `logits` summed per label ("ur" counted as "hi"); empty when the
// lengths differ or are zero.
LanguageProbabilities ProbabilitiesFromLogits(
    const std::vector<float>& logits,
    const std::vector<std::string>& labels);
// An interim guess: a confident language that some recogniser serves.
std::optional<std::string> EarlyDecision(
    const LanguageProbabilities& probabilities);
// The final decision after `speech_seconds` of speech, if one is due.
std::optional<LanguageDecision> LateDecision(
    const LanguageProbabilities& probabilities,
    double speech_seconds);

class SpokenLanguageId {
 public:
  static std::unique_ptr<SpokenLanguageId> Create(
      OrtRuntime& runtime,
      const base::FilePath& models_directory);

  SpokenLanguageId(const SpokenLanguageId&) = delete;
  SpokenLanguageId& operator=(const SpokenLanguageId&) = delete;
  ~SpokenLanguageId();

  // One logit per label, or empty when there is nothing to judge or the run
  // fails.
  std::vector<float> Run(const float* samples, int64_t count) const;

  const std::vector<std::string>& labels() const { return labels_; }

 private:
  SpokenLanguageId(std::unique_ptr<OrtSession> session,
                   std::vector<std::string> labels);

  const std::unique_ptr<OrtSession> session_;
  const std::vector<std::string> labels_;
};

class SpeechLanguageDetector {
 public:
  struct Decision {
    std::optional<std::string> guess;
    std::optional<LanguageDecision> final;
  };

  static std::unique_ptr<SpeechLanguageDetector> Create(
      const base::FilePath& models_directory,
      const base::FilePath& runtime_library_path);

  SpeechLanguageDetector(const SpeechLanguageDetector&) = delete;
  SpeechLanguageDetector& operator=(const SpeechLanguageDetector&) = delete;
  ~SpeechLanguageDetector();

  // `samples` are 16 kHz mono.
  Decision Feed(const float* samples, int64_t count);

  // From the first speech frame on, with up to 0.5 s before it; at most 30 s.
  std::vector<float> TakeSpeechBuffer() { return std::move(speech_buffer_); }
  const std::vector<float>& speech_buffer() const { return speech_buffer_; }
  size_t identification_samples() const {
    return identification_buffer_.size();
  }
  size_t pre_roll_samples_for_testing() const {
    return pre_roll_buffer_.size();
  }

 private:
  SpeechLanguageDetector(std::unique_ptr<OrtRuntime> runtime,
                         std::unique_ptr<SileroVad> vad,
                         std::unique_ptr<SpokenLanguageId> identifier);

  // Adds the current speech frame to the identification buffer and runs the
  // identifier at each threshold the frame crosses.
  void Identification(Decision& decision);
  LanguageProbabilities Identify() const;

  // Declared first so that it is destroyed last, after the sessions made from
  // it.
  const std::unique_ptr<OrtRuntime> runtime_;
  const std::unique_ptr<SileroVad> vad_;
  const std::unique_ptr<SpokenLanguageId> identifier_;
  std::vector<float> frame_;
  std::vector<float> identification_buffer_;
  std::vector<float> speech_buffer_;
  std::vector<float> pre_roll_buffer_;
  std::string last_guess_;
  bool decided_ = false;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_SPOKEN_LANGUAGE_ID_H_
