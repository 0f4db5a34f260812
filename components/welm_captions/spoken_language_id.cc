/*
 * Works out the spoken language from 16 kHz audio that arrives in pieces of any length. The
 * detector fills fixed windows, has each judged for speech, and gathers the speech windows in a
 * buffer. When the buffer's length passes one of a few thresholds, the whole of it goes through
 * the identification model, whose scores become probabilities and then an early guess or a final
 * decision. After a final decision, further audio is ignored.
 */
#include "components/welm_captions/spoken_language_id.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/silero_vad.h"

namespace welm_captions {

namespace {

constexpr int kIdentifierThreads = 2;
constexpr float kSpeechThreshold = 0.5f;
constexpr size_t kPreRollSamples = 8000;         // 0.5 s.
constexpr size_t kSpeechBufferSamples = 480000;  // 30 s.
constexpr double kEarlyThresholds[] = {1.0, 1.5, 2.0};
constexpr double kLateThresholds[] = {3.0, 5.0};
// No decision is taken past the last late threshold, so identification needs no
// more speech.
constexpr size_t kIdentificationLimit = 5 * 16000;

// Languages that may be reported as the group's head when the model is unsure between them. A code
// stands in one group only.
struct LanguageGroup {
  const char* head;
  std::vector<std::string_view> members;
};

const std::vector<LanguageGroup>& Groups() {
  static const std::vector<LanguageGroup> groups = {
      {"bn", {"bn", "as"}},
      {"hi", {"hi", "mr", "gu", "pa", "ne", "sa", "sd"}},
      {"ta", {"ta", "ml", "te", "kn"}},
  };
  return groups;
}

bool IsOneOf(std::string_view code,
             std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Returns null for an empty map; on a tie the entry met first is kept. The pointer refers into the
// map passed in, which must outlive its use.
const std::pair<const std::string, double>* Best(
    const LanguageProbabilities& probabilities) {
  const std::pair<const std::string, double>* best = nullptr;
  for (const auto& entry : probabilities) {
    if (!best || entry.second > best->second) {
      best = &entry;
    }
  }
  return best;
}

// Drops the oldest samples from the front, so the buffer holds the latest `limit` at most.
void KeepLast(std::vector<float>& buffer, size_t limit) {
  if (buffer.size() > limit) {
    buffer.erase(buffer.begin(), buffer.end() - limit);
  }
}

}  // namespace

// Trims each line and skips blank ones, so a label's index counts only lines with text:
// "hi\r\n\nta" gives "hi" and "ta". The order matters, because labels are matched to the model's
// scores by position.
std::vector<std::string> ParseLidLabels(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t\n\v\f\r";
  std::vector<std::string> labels;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    const size_t first = line.find_first_not_of(kWhitespace);
    if (first != std::string_view::npos) {
      const size_t last = line.find_last_not_of(kWhitespace);
      labels.emplace_back(line.substr(first, last - first + 1));
    }
    start = end + 1;
  }
  return labels;
}

// Sorts a code into one of four kinds, 4 being any code not listed. Early guesses are made for
// kinds 1 and 2 only.
int32_t LanguageKind(std::string_view code) {
  if (IsOneOf(code, {"hi", "ta", "bn", "ur"})) {
    return 1;
  }
  if (IsOneOf(code,
              {"en", "es", "fr", "de", "it", "pt", "ja", "ko", "zh", "yue"})) {
    return 2;
  }
  if (IsOneOf(code,
              {"as", "gu", "kn", "ml", "mr", "ne", "pa", "sa", "sd", "te"})) {
    return 3;
  }
  return 4;
}

// A softmax over the scores, with "ur" counted as "hi". Equal scores for "hi", "ur" and "en" give
// "hi" 2/3 and "en" 1/3. Empty scores, or a count that differs from the labels, give an empty map,
// which both decision functions answer with no decision.
LanguageProbabilities ProbabilitiesFromLogits(
    const std::vector<float>& logits,
    const std::vector<std::string>& labels) {
  LanguageProbabilities probabilities;
  if (logits.empty() || logits.size() != labels.size()) {
    return probabilities;
  }
  const float largest = *std::max_element(logits.begin(), logits.end());
  double sum = 0;
  for (size_t i = 0; i < logits.size(); ++i) {
    // Subtracting the largest score keeps every exponent at or below 0, so large scores cannot
    // overflow the exponential.
    const double e = std::exp(static_cast<double>(logits[i]) - largest);
    probabilities[labels[i] == "ur" ? "hi" : labels[i]] += e;
    sum += e;
  }
  for (auto& entry : probabilities) {
    entry.second /= sum;
  }
  return probabilities;
}

// Needs a probability of at least 0.5 and a kind of 1 or 2. A leading language of another kind
// gives no guess; the runner-up is not tried.
std::optional<std::string> EarlyDecision(
    const LanguageProbabilities& probabilities) {
  const auto* best = Best(probabilities);
  if (!best || best->second < 0.5) {
    return std::nullopt;
  }
  const int32_t kind = LanguageKind(best->first);
  if (kind != 1 && kind != 2) {
    return std::nullopt;
  }
  return best->first;
}

// Between 3 and 5 s of speech only a probability of 0.9 or more decides; from 5 s on the best
// language is taken whatever its probability.
std::optional<LanguageDecision> LateDecision(
    const LanguageProbabilities& probabilities,
    double speech_seconds) {
  if (speech_seconds < 3.0 || probabilities.empty()) {
    return std::nullopt;
  }
  const auto* best = Best(probabilities);
  const double probability = best->second;
  if (speech_seconds < 5.0 && probability < 0.9) {
    return std::nullopt;
  }
  std::string language = best->first;
  // An unsure result outside the Indic caption languages gives way to its group's head if that has
  // at least 0.1. For such a code, "mr" at 0.5 with "hi" at 0.2 becomes "hi", but with "hi" at
  // 0.05 it stays "mr".
  if (probability < 0.9 && !IsIndicCaptionLanguage(language)) {
    for (const LanguageGroup& group : Groups()) {
      if (std::find(group.members.begin(), group.members.end(), language) ==
          group.members.end()) {
        continue;
      }
      auto head = probabilities.find(group.head);
      if (head != probabilities.end() && head->second >= 0.1) {
        language = group.head;
      }
      break;
    }
  }
  // The kind is taken after the possible change to the head, so it describes the language
  // reported.
  return LanguageDecision{LanguageKind(language), language};
}

// static
std::unique_ptr<SpokenLanguageId> SpokenLanguageId::Create(
    OrtRuntime& runtime,
    const base::FilePath& models_directory) {
  ModelPackReader reader(models_directory);
  std::optional<std::span<const char>> text = reader.ReadFile("lid_labels.txt");
  if (!text) {
    return nullptr;
  }
  std::vector<std::string> labels =
      ParseLidLabels(std::string_view(text->data(), text->size()));
  if (labels.empty()) {
    return nullptr;
  }
  std::unique_ptr<OrtSession> session =
      runtime.OpenSession(reader, "lid.onnx", kIdentifierThreads);
  if (!session) {
    return nullptr;
  }
  return std::unique_ptr<SpokenLanguageId>(
      new SpokenLanguageId(std::move(session), std::move(labels)));
}

SpokenLanguageId::SpokenLanguageId(std::unique_ptr<OrtSession> session,
                                   std::vector<std::string> labels)
    : session_(std::move(session)), labels_(std::move(labels)) {}

SpokenLanguageId::~SpokenLanguageId() = default;

std::vector<float> SpokenLanguageId::Run(const float* samples,
                                         int64_t count) const {
  if (count <= 0) {
    return {};
  }
  std::vector<NamedTensor> inputs(1);
  inputs[0].name = "waveform";
  inputs[0].shape = {1, count};
  inputs[0].float_values.assign(samples, samples + count);
  std::vector<NamedTensor> outputs;
  // There must be one score per label; otherwise the empty result leads to no decision.
  if (!session_->Run(inputs, {"logits"}, outputs) || outputs.empty() ||
      outputs[0].float_values.size() != labels_.size()) {
    return {};
  }
  return std::move(outputs[0].float_values);
}

// static
std::unique_ptr<SpeechLanguageDetector> SpeechLanguageDetector::Create(
    const base::FilePath& models_directory,
    const base::FilePath& runtime_library_path) {
  std::unique_ptr<OrtRuntime> runtime = OrtRuntime::Load(runtime_library_path);
  if (!runtime) {
    return nullptr;
  }
  std::unique_ptr<SileroVad> vad =
      SileroVad::Create(*runtime, models_directory);
  std::unique_ptr<SpokenLanguageId> identifier =
      SpokenLanguageId::Create(*runtime, models_directory);
  if (!vad || !identifier) {
    return nullptr;
  }
  return std::unique_ptr<SpeechLanguageDetector>(new SpeechLanguageDetector(
      std::move(runtime), std::move(vad), std::move(identifier)));
}

SpeechLanguageDetector::SpeechLanguageDetector(
    std::unique_ptr<OrtRuntime> runtime,
    std::unique_ptr<SileroVad> vad,
    std::unique_ptr<SpokenLanguageId> identifier)
    : runtime_(std::move(runtime)),
      vad_(std::move(vad)),
      identifier_(std::move(identifier)) {
  // One window is the most this ever holds, and clearing it keeps the storage.
  frame_.reserve(kVadWindow);
}

SpeechLanguageDetector::~SpeechLanguageDetector() = default;

// Adds the current speech window and runs the model when a threshold is crossed. The buffer only
// grows, so the before-and-after test fires once per threshold: 1.0 s is 31.25 windows and is
// crossed by the 32nd, at 1.024 s.
void SpeechLanguageDetector::Identification(Decision& decision) {
  const double old_seconds = identification_buffer_.size() / 16000.0;
  identification_buffer_.insert(identification_buffer_.end(), frame_.begin(),
                                frame_.end());
  const double now_seconds = identification_buffer_.size() / 16000.0;
  for (double threshold : kEarlyThresholds) {
    if (old_seconds < threshold && threshold <= now_seconds) {
      std::optional<std::string> guess = EarlyDecision(Identify());
      // A guess is reported only when it differs from the last one. If one call to Feed crosses
      // several thresholds, the latest new guess replaces the earlier.
      if (guess && *guess != last_guess_) {
        last_guess_ = *guess;
        decision.guess = *guess;
      }
    }
  }
  for (double threshold : kLateThresholds) {
    if (old_seconds < threshold && threshold <= now_seconds) {
      if (std::optional<LanguageDecision> final =
              LateDecision(Identify(), now_seconds)) {
        decision.final = std::move(final);
        decided_ = true;
      }
    }
  }
}

LanguageProbabilities SpeechLanguageDetector::Identify() const {
  return ProbabilitiesFromLogits(
      identifier_->Run(identification_buffer_.data(),
                       identification_buffer_.size()),
      identifier_->labels());
}

SpeechLanguageDetector::Decision SpeechLanguageDetector::Feed(
    const float* samples,
    int64_t count) {
  Decision decision;
  if (decided_) {
    return decision;
  }
  for (int64_t i = 0; i < count; ++i) {
    // An unfinished window stays in the member buffer and is completed by the next call.
    frame_.push_back(samples[i]);
    if (frame_.size() < kVadWindow) {
      continue;
    }
    const float probability = vad_->Process(frame_.data());
    // Silence goes to the pre-roll only until the first speech window; after that, silent windows
    // join the speech buffer too.
    if (probability < kSpeechThreshold && speech_buffer_.empty()) {
      pre_roll_buffer_.insert(pre_roll_buffer_.end(), frame_.begin(),
                              frame_.end());
      KeepLast(pre_roll_buffer_, kPreRollSamples);
    } else {
      if (speech_buffer_.empty()) {
        speech_buffer_ = std::move(pre_roll_buffer_);
        // A moved-from vector has no specified content, so it is emptied explicitly.
        pre_roll_buffer_.clear();
      }
      speech_buffer_.insert(speech_buffer_.end(), frame_.begin(), frame_.end());
      KeepLast(speech_buffer_, kSpeechBufferSamples);
    }
    // Only speech windows count towards identification. The size is tested before the window is
    // added: 156 windows are 79872 samples, below 80000, so the 157th still goes in and crosses
    // the 5 s threshold. Testing the final decision here stops further model runs within the same
    // call, as the check at the top only covers later calls.
    const bool identify = probability >= kSpeechThreshold && !decision.final &&
                          identification_buffer_.size() < kIdentificationLimit;
    if (identify) {
      Identification(decision);
    }
    frame_.clear();
  }
  return decision;
}

}  // namespace welm_captions
