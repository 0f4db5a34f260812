// The arithmetic of the transliteration transformer: layer normalisation,
// projections, multi-head attention, GELU, the encoder pass (once per word) and
// the incremental decoder step (once per output position for all live
// hypotheses). Reads the model, writes only its own buffers, so calls on one
// model may run at once on several threads.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_FORWARD_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_FORWARD_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "components/omnibox/browser/xlit_model.h"

// Normalises each of `rows` rows of width d of `in` into `out`.
void ApplyLayerNorm(const XlitModel& model,
                    const XlitNorm& norm,
                    std::span<const float> in,
                    size_t rows,
                    std::span<float> out);

// out = in * weightᵀ + bias for `rows` rows.
void ApplyLinear(const XlitModel& model,
                 const XlitLinear& linear,
                 std::span<const float> in,
                 size_t rows,
                 std::span<float> out);

// Attention of one (already scaled) query row over `n` key and value rows
// `stride` floats apart; writes d floats to `out`.
void AttendHeads(const XlitModel& model,
                 const float* query,
                 const float* keys,
                 const float* values,
                 size_t n,
                 size_t stride,
                 float* out);

float XlitGelu(float x);

// The encoder's output for one source sequence and every decoder layer's
// cross-attention keys and values computed from it.
struct XlitEncoderOutput {
  size_t length = 0;
  std::vector<float> states;                   // length × d
  std::vector<std::vector<float>> cross_keys;  // per decoder layer, length × d
  std::vector<std::vector<float>>
      cross_values;  // per decoder layer, length × d
};

XlitEncoderOutput RunXlitEncoder(const XlitModel& model,
                                 std::span<const int32_t> source);

// The decoder of one word: its self-attention caches and the step counter.
class XlitDecoder {
 public:
  XlitDecoder(const XlitModel& model, const XlitEncoderOutput& encoder);
  XlitDecoder(const XlitDecoder&) = delete;
  XlitDecoder& operator=(const XlitDecoder&) = delete;
  ~XlitDecoder();

  // Runs the next step for the live hypotheses whose last tokens are
  // `last_tokens` (in hypothesis order, the same count as at the previous step
  // unless Reorder() came between) and writes last_tokens.size() rows of T
  // log-probabilities to `log_probs`.
  void Step(std::span<const int32_t> last_tokens,
            std::vector<float>* log_probs);

  // Makes the new live set: hypothesis j continues hypothesis `parents[j]` of
  // the last step.
  void Reorder(std::span<const size_t> parents);

  size_t steps() const { return steps_; }

 private:
  const XlitModel& model_;
  const XlitEncoderOutput& encoder_;
  size_t steps_ = 0;
  size_t live_ = 0;
  // Per layer: the row of step t for hypothesis b starts at (t × live_ + b) ×
  // d.
  std::vector<std::vector<float>> self_keys_;
  std::vector<std::vector<float>> self_values_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_FORWARD_H_
