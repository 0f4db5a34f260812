// Translation of one text with a loaded model: the source text becomes source
// ids, the encoder runs once and the one-step decoder runs token by token with
// a greedy choice, and the output ids become text. These only read the model,
// so several threads may translate with one model at once.
#ifndef COMPONENTS_WELM_CAPTIONS_TRANSLATION_DECODING_H_
#define COMPONENTS_WELM_CAPTIONS_TRANSLATION_DECODING_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace welm_captions {

struct TranslationModel;

// At most this many ids precede the source end id.
inline constexpr size_t kMaxSourceIds = 255;
// Decoder runs per text; a text without its end id by then is dropped.
inline constexpr int kMaxDecoderRuns = 128;

// The tags lead the ids only when the model's language tags flag is set.
std::vector<int64_t> EncodeSource(const TranslationModel& model,
                                  std::string_view source_tag,
                                  std::string_view target_tag,
                                  std::string_view text);

// Output ids without the end id; none when a run fails, the logits are empty,
// or no end id came within kMaxDecoderRuns runs.
std::optional<std::vector<int64_t>> GreedyDecode(
    const TranslationModel& model,
    const std::vector<int64_t>& source_ids);

std::string DetokenizeTarget(const TranslationModel& model,
                             const std::vector<int64_t>& output_ids);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_TRANSLATION_DECODING_H_
