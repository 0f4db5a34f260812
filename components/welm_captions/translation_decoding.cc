/*
 * Carries one text through a loaded model: EncodeSource makes the ids, GreedyDecode runs the
 * encoder once and then the decoder step by step, and DetokenizeTarget joins the chosen pieces
 * into text. The attention caches that a decoder run returns are the next run's input, so the runs
 * of one text depend on each other in order. All working state is local to the call, and the model
 * is only read.
 */
#include "components/welm_captions/translation_decoding.h"

#include <cmath>
#include <utility>

#include "base/strings/string_util.h"
#include "components/welm_captions/ort_runtime.h"
#include "components/welm_captions/text_preparation_util.h"
#include "components/welm_captions/translation_engine.h"
#include "sentencepiece_processor.h"

namespace welm_captions {

namespace {

// Decoder inputs, in the order the graph takes them.
enum DecoderInput {
  kToken,
  kStep,
  kPastK,
  kPastV,
  kCrossK,
  kCrossV,
  kCrossMask,
  kDecoderInputCount
};

// The lowest index of the greatest value; NaN never wins. -1 when every value
// is NaN.
int64_t ArgMax(const std::vector<float>& values) {
  int64_t best = -1;
  for (size_t i = 0; i < values.size(); ++i) {
    if (std::isnan(values[i])) {
      continue;
    }
    // The strict comparison keeps the earlier index on a tie; `best < 0` takes the first value
    // that is not NaN.
    if (best < 0 || values[i] > values[best]) {
      best = static_cast<int64_t>(i);
    }
  }
  return best;
}

}  // namespace

std::vector<int64_t> EncodeSource(const TranslationModel& model,
                                  std::string_view source_tag,
                                  std::string_view target_tag,
                                  std::string_view text) {
  std::vector<std::string> pieces;
  if (model.language_tags) {
    pieces.emplace_back(source_tag);
    pieces.emplace_back(target_tag);
  }
  std::vector<std::string> text_pieces;
  // When the tokenizer fails, the text adds no pieces, and the result is just the tags, if used,
  // and the end id.
  if (model.source_tokenizer->Encode(text, &text_pieces).ok()) {
    pieces.insert(pieces.end(), std::make_move_iterator(text_pieces.begin()),
                  std::make_move_iterator(text_pieces.end()));
  }
  std::vector<int64_t> ids;
  ids.reserve(std::min(pieces.size(), kMaxSourceIds) + 1);
  for (const std::string& piece : pieces) {
    // Stops at 255 so that the end id below always has room. With two tags and 300 text pieces,
    // 253 text pieces stay and the result has 256 ids.
    if (ids.size() == kMaxSourceIds) {
      break;
    }
    ids.push_back(model.SourceId(piece));
  }
  ids.push_back(model.source_end_id);
  return ids;
}

std::optional<std::vector<int64_t>> GreedyDecode(
    const TranslationModel& model,
    const std::vector<int64_t>& source_ids) {
  std::vector<NamedTensor> encoder_outputs;
  // The outputs arrive in the order of the names asked for: the mask at index 0, then the keys and
  // the values. The moves below rely on this.
  if (!model.encoder->Run(
          {NamedTensor{"ids",
                       {1, static_cast<int64_t>(source_ids.size())},
                       {},
                       source_ids}},
          {"cross_mask", "cross_k", "cross_v"}, encoder_outputs)) {
    return std::nullopt;
  }

  std::vector<NamedTensor> inputs(kDecoderInputCount);
  inputs[kToken] = {"token", {1, 1}, {}, {model.decoder_start_id}};
  // An empty shape makes this a scalar, which still holds one value.
  inputs[kStep] = {"step", {}, {}, {0}};
  // The 0 is the cached length: nothing has been decoded before the first run.
  const std::vector<int64_t> empty_cache = {
      model.decoder_layers, 1, model.attention_heads, 0, model.head_size};
  inputs[kPastK] = {"past_k", empty_cache, {}, {}};
  inputs[kPastV] = {"past_v", empty_cache, {}, {}};
  inputs[kCrossK] = std::move(encoder_outputs[1]);
  inputs[kCrossV] = std::move(encoder_outputs[2]);
  inputs[kCrossMask] = std::move(encoder_outputs[0]);

  const std::vector<std::string> output_names = {"logits", "new_k", "new_v"};
  std::vector<NamedTensor> outputs;
  std::vector<int64_t> output_ids;
  // The run that yields the end id counts too, so at most 127 output ids can be returned.
  for (int step = 0; step < kMaxDecoderRuns; ++step) {
    inputs[kStep].int64_values[0] = step;
    if (!model.decoder_step->Run(inputs, output_names, outputs) ||
        outputs[0].float_values.empty()) {
      return std::nullopt;
    }
    const int64_t chosen = ArgMax(outputs[0].float_values);
    if (chosen < 0) {
      return std::nullopt;
    }
    if (chosen == model.end_id) {
      return output_ids;
    }
    output_ids.push_back(chosen);
    inputs[kToken].int64_values[0] = chosen;
    // Swapped rather than copied: the old caches become the next run's output
    // storage.
    std::swap(inputs[kPastK], outputs[1]);
    std::swap(inputs[kPastV], outputs[2]);
    // The swap exchanges the names as well, so the input names have to be put back before the next
    // run.
    inputs[kPastK].name = "past_k";
    inputs[kPastV].name = "past_v";
  }
  return std::nullopt;
}

std::string DetokenizeTarget(const TranslationModel& model,
                             const std::vector<int64_t>& output_ids) {
  std::string text;
  for (int64_t id : output_ids) {
    // Ids outside the table are skipped rather than treated as an error.
    if (id < 0 || static_cast<uint64_t>(id) >= model.target_table.size()) {
      continue;
    }
    const std::string& token = model.target_table[id];
    // Empty entries are the ids for which the target vocabulary has no text.
    if (token.empty() || token == "<s>" || token == "</s>" ||
        token == "<pad>" || token == "<unk>") {
      continue;
    }
    text += token;
  }
  text = internal::ReplaceAll<char>(text, "\u2581", " ");
  return std::string(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
}

}  // namespace welm_captions
