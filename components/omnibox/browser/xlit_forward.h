// The arithmetic of the transliteration transformer: layer normalisation,
// projections, multi-head attention, GELU, the encoder pass (once per word) and
// the incremental decoder step (once per output position for all live
// hypotheses). Reads the model, writes only its own buffers, so calls on one
// model may run at once on several threads.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_FORWARD_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_FORWARD_H_

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The longest source (the language tag, 32 letters, eos), the widest beam and
// the longest decoder run that XlitModel::Generate makes.
inline constexpr size_t kXlitMaxSourceLength = XlitModel::kMaxWordLength + 2;
inline constexpr size_t kXlitMaxLiveHypotheses = 4;
inline constexpr size_t kXlitMaxDecoderSteps = 201;
// The decoder steps the self-attention caches of a word have room for at
// first, enough for most words; longer runs move them to a larger block.
inline constexpr size_t kXlitTypicalDecoderSteps = 32;

// The buffers of one word's forward pass, sized by RunXlitEncoder for its
// source and grown by the decoder's steps; one word at a time uses a
// workspace, and XlitModel::Generate makes one per call. The caches start with
// room for `first_cache_steps` steps.
class XlitWorkspace {
 public:
  explicit XlitWorkspace(const XlitModel& model,
                         size_t first_cache_steps = kXlitTypicalDecoderSteps);
  XlitWorkspace(const XlitWorkspace&) = delete;
  XlitWorkspace& operator=(const XlitWorkspace&) = delete;
  ~XlitWorkspace();

  // The encoder output of the last RunXlitEncoder: length × d floats.
  std::span<const float> encoder_states() const {
    return std::span<const float>(states_.data(), length_ * d_);
  }
  size_t source_length() const { return length_; }

 private:
  friend void RunXlitEncoder(const XlitModel& model,
                             std::span<const int32_t> source,
                             XlitWorkspace& workspace);
  friend class XlitDecoder;

  size_t d_;
  // The widest feed-forward layer.
  size_t ffn_width_;
  size_t layers_;
  size_t first_cache_steps_;
  size_t length_ = 0;
  // Rows of the running pass: max(length, kXlitMaxLiveHypotheses) rows of d
  // floats (`ffn_` of the widest feed-forward layer).
  std::vector<float> x_, h_, q_, k_, v_, a_, y_, ffn_;
  std::vector<float> states_;
  // Per decoder layer, length × d floats each.
  std::vector<float> cross_keys_, cross_values_;
  // The self-attention keys (kind 0) and values (kind 1) of every decoder
  // layer in one block: `cache_steps_` × kXlitMaxLiveHypotheses × d floats for
  // each layer and kind. One allocation per word, of a size that repeats from
  // word to word, lets the allocator reuse its memory instead of returning it
  // to the system and faulting it in again. Rows are written before they are
  // read, so the block is not zeroed.
  std::unique_ptr<float[]> self_cache_;
  size_t cache_steps_ = 0;
  float* SelfCache(size_t layer, size_t kind) const;
  // One step's rows of one cache while it is reordered.
  std::vector<float> reorder_rows_;
};

// Runs the encoder over `source` into `workspace` and computes every decoder
// layer's cross-attention keys and values from its output, once per word.
void RunXlitEncoder(const XlitModel& model,
                    std::span<const int32_t> source,
                    XlitWorkspace& workspace);

// The decoder of one word over the encoder results in `workspace`: its
// self-attention caches and the step counter.
class XlitDecoder {
 public:
  XlitDecoder(const XlitModel& model, XlitWorkspace& workspace);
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
  // Makes room in the self-attention caches for `steps` steps.
  void ReserveSteps(size_t steps);
  // Rebuilds one layer's cache in place for the new live set.
  void ReorderCache(float* cache, std::span<const size_t> parents);

  const XlitModel& model_;
  XlitWorkspace& workspace_;
  size_t steps_ = 0;
  size_t live_ = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_FORWARD_H_
