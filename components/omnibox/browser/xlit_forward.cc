/*
 * Computes the encoder once per word and the decoder one token at a time, over buffers that an
 * XlitWorkspace holds and reuses. RunXlitEncoder comes first: it sizes the buffers, records the
 * source length and fills the cross-attention keys and values of each decoder layer. Each
 * XlitDecoder::Step then appends a block to the self-attention caches and writes log-probabilities
 * for the live rows, and Reorder rearranges those caches between steps. Within a layer, every
 * branch normalizes x into scratch, transforms it and adds the result back to x.
 */
#include "components/omnibox/browser/xlit_forward.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "base/check.h"
#include "components/omnibox/browser/xlit_blas.h"

namespace {

// The first rows × width floats of a workspace buffer.
std::span<float> Rows(std::vector<float>& buffer, size_t rows, size_t width) {
  // Buffers are sized for the largest use, so a smaller row count works on the front part. The
  // check stops a view from running past the end.
  CHECK_LE(rows * width, buffer.size());
  return std::span<float>(buffer.data(), rows * width);
}

void AddInPlace(std::span<float> x, std::span<const float> y) {
  CHECK_EQ(x.size(), y.size());
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] += y[i];
  }
}

void Scale(std::span<float> x, float factor) {
  for (float& value : x) {
    value *= factor;
  }
}

// x += fc2(GELU(fc1(final_layer_norm(x)))), with h, f and y as scratch.
template <typename Layer>
void FeedForward(const XlitModel& model,
                 const Layer& layer,
                 size_t rows,
                 std::span<float> x,
                 std::vector<float>& h,
                 std::vector<float>& f,
                 std::vector<float>& y) {
  const size_t d = model.d();
  std::span<float> normed = Rows(h, rows, d);
  // The normalized rows go to scratch because x itself is still needed for the addition at the
  // end.
  ApplyLayerNorm(model, layer.final_layer_norm, x, rows, normed);
  std::span<float> hidden = Rows(f, rows, layer.fc1.out);
  ApplyLinear(model, layer.fc1, normed, rows, hidden);
  for (float& value : hidden) {
    value = XlitGelu(value);
  }
  std::span<float> branch = Rows(y, rows, d);
  ApplyLinear(model, layer.fc2, hidden, rows, branch);
  AddInPlace(x, branch);
}

// x_t = embedding scale × embedding[token_t] + position row; rows of width d.
void Embed(const XlitModel& model,
           const XlitView& embedding_view,
           size_t vocab,
           std::span<const int32_t> tokens,
           size_t first_position_row,
           bool same_position,
           std::span<float> x) {
  const size_t d = model.d();
  std::span<const uint16_t> embedding = model.half_weights(embedding_view);
  CHECK_EQ(embedding.size(), vocab * d);
  for (size_t t = 0; t < tokens.size(); ++t) {
    // Tested before the cast, which would turn a negative token into a huge index.
    CHECK_GE(tokens[t], 0);
    CHECK_LT(static_cast<size_t>(tokens[t]), vocab);
    const uint16_t* e = embedding.data() + static_cast<size_t>(tokens[t]) * d;
    // Source tokens take consecutive position rows, such as 2, 3 and 4. Decoder rows are
    // alternatives for the same step, so they all take one row.
    std::span<const float> position =
        model.position_row(first_position_row + (same_position ? 0 : t));
    for (size_t j = 0; j < d; ++j) {
      x[t * d + j] = model.embed_scale() * XlitHalfToFloat(e[j]) + position[j];
    }
  }
}

}  // namespace

// Normalizes each row by its own mean and deviation, then applies the learned weight and bias. A
// row of 1 and 3 has mean 2 and a deviation of about 1, so it becomes about -1 and 1 before weight
// and bias.
void ApplyLayerNorm(const XlitModel& model,
                    const XlitNorm& norm,
                    std::span<const float> in,
                    size_t rows,
                    std::span<float> out) {
  const size_t d = model.d();
  CHECK_EQ(in.size(), rows * d);
  CHECK_EQ(out.size(), rows * d);
  std::span<const float> weight = model.weights(norm.weight);
  std::span<const float> bias = model.weights(norm.bias);
  CHECK_EQ(weight.size(), d);
  CHECK_EQ(bias.size(), d);
  for (size_t r = 0; r < rows; ++r) {
    const float* x = in.data() + r * d;
    float* y = out.data() + r * d;
    float sum = 0.0f;
    for (size_t j = 0; j < d; ++j) {
      sum += x[j];
    }
    const float mean = sum / static_cast<float>(d);
    float squares = 0.0f;
    for (size_t j = 0; j < d; ++j) {
      const float centred = x[j] - mean;
      squares += centred * centred;
    }
    // The small term under the root keeps the divisor above zero when all values of a row are
    // equal.
    const float s = sqrtf(squares / static_cast<float>(d) + 1e-5f);
    for (size_t j = 0; j < d; ++j) {
      y[j] = bias[j] + weight[j] * ((x[j] - mean) / s);
    }
  }
}

void ApplyLinear(const XlitModel& model,
                 const XlitLinear& linear,
                 std::span<const float> in,
                 size_t rows,
                 std::span<float> out) {
  // The product below gets bare pointers, so these checks are what ties the spans to the layer's
  // shape.
  CHECK_EQ(in.size(), rows * linear.in);
  CHECK_EQ(out.size(), rows * linear.out);
  std::span<const uint16_t> weight = model.half_weights(linear.weight);
  std::span<const float> bias = model.weights(linear.bias);
  CHECK_EQ(weight.size(), linear.out * linear.in);
  CHECK_EQ(bias.size(), linear.out);
  XlitSkinnyProduct(rows, linear.out, linear.in, in.data(), weight.data(),
                    bias.data(), out.data());
}

// Attends with one query row over n key and value rows that lie `stride` floats apart. The query
// must already be scaled. Each head works on its own columns: with a head width of 4, head 1 reads
// and writes columns 4 to 7. The stride lets the same code read dense rows or pick one hypothesis
// out of an interleaved cache.
void AttendHeads(const XlitModel& model,
                 const float* query,
                 const float* keys,
                 const float* values,
                 size_t n,
                 size_t stride,
                 float* out) {
  const size_t d = model.d();
  const size_t hd = model.head_width();
  // A fixed array avoids an allocation for each query. It bounds n for source positions as well as
  // for decoder steps.
  std::array<float, kXlitMaxDecoderSteps> scores_buffer;
  CHECK_GE(n, 1u);
  CHECK_LE(n, scores_buffer.size());
  CHECK_GE(stride, d);
  std::span<float> scores(scores_buffer.data(), n);
  for (size_t h = 0; h < model.heads(); ++h) {
    const size_t column = h * hd;
    XlitSgemv(/*transpose_a=*/false, n, hd, 1.0f, keys + column, stride,
              query + column, 0.0f, scores.data());
    // Subtracting the largest score makes the biggest exponential 1, so nothing overflows and the
    // sum is at least 1. Scores 100 and 98 become 1 and about 0.135, giving weights of about 0.88
    // and 0.12, while expf(100) alone would exceed a float.
    float largest = -std::numeric_limits<float>::infinity();
    for (float score : scores) {
      largest = std::max(largest, score);
    }
    float sum = 0.0f;
    for (float& score : scores) {
      score = expf(score - largest);
      sum += score;
    }
    for (float& score : scores) {
      score /= sum;
    }
    // The transposed product sums the value rows by their weights. A beta of 0 overwrites `out`,
    // so the caller need not clear it.
    XlitSgemv(/*transpose_a=*/true, n, hd, 1.0f, values + column, stride,
              scores.data(), 0.0f, out + column);
  }
}

// The exact form, x times the normal distribution function, written with erf. For x = 1 it gives
// about 0.841.
float XlitGelu(float x) {
  return x * 0.5f * (erff(x * 0.70710677f) + 1.0f);
}

XlitWorkspace::XlitWorkspace(const XlitModel& model, size_t first_cache_steps)
    : d_(model.d()),
      ffn_width_(1),
      layers_(model.decoder_layers().size()),
      first_cache_steps_(first_cache_steps) {
  CHECK_GE(first_cache_steps_, 1u);
  CHECK_LE(first_cache_steps_, kXlitMaxDecoderSteps);
  // One feed-forward buffer serves both stacks, so it takes the widest hidden layer of either.
  for (const XlitEncoderLayer& layer : model.encoder_layers()) {
    ffn_width_ = std::max(ffn_width_, layer.fc1.out);
  }
  for (const XlitDecoderLayer& layer : model.decoder_layers()) {
    ffn_width_ = std::max(ffn_width_, layer.fc1.out);
  }
}

XlitWorkspace::~XlitWorkspace() = default;

// Each layer has two blocks, keys (kind 0) and then values (kind 1), so the values of layer 1 are
// block 3. A block has room for `cache_steps_` steps of the maximum number of live rows. The
// pointer goes stale when ReserveSteps replaces the cache.
float* XlitWorkspace::SelfCache(size_t layer, size_t kind) const {
  CHECK_LT(layer, layers_);
  CHECK_LT(kind, 2u);
  return self_cache_.get() +
         (layer * 2 + kind) * cache_steps_ * kXlitMaxLiveHypotheses * d_;
}

void RunXlitEncoder(const XlitModel& model,
                    std::span<const int32_t> source,
                    XlitWorkspace& ws) {
  const size_t d = model.d();
  const size_t length = source.size();
  CHECK_EQ(ws.d_, d);
  CHECK_GE(length, 1u);
  CHECK_LE(length, kXlitMaxSourceLength);
  // The decoder uses these same buffers with one row per hypothesis, so a source shorter than the
  // maximum number of hypotheses must still leave room for them.
  const size_t rows = std::max(length, kXlitMaxLiveHypotheses);
  for (std::vector<float>* buffer :
       {&ws.x_, &ws.h_, &ws.q_, &ws.k_, &ws.v_, &ws.a_, &ws.y_}) {
    buffer->assign(rows * d, 0.0f);
  }
  ws.ffn_.assign(rows * ws.ffn_width_, 0.0f);
  ws.states_.assign(length * d, 0.0f);
  const size_t layers = model.decoder_layers().size();
  ws.cross_keys_.assign(layers * length * d, 0.0f);
  ws.cross_values_.assign(layers * length * d, 0.0f);
  ws.reorder_rows_.assign(kXlitMaxLiveHypotheses * d, 0.0f);
  // Each word starts again at the first capacity, even if an earlier word made the cache grow.
  ws.cache_steps_ = ws.first_cache_steps_;
  // The floats start uninitialized; a decoder step writes its keys and values before it attends
  // over them.
  ws.self_cache_ = std::make_unique_for_overwrite<float[]>(
      layers * 2 * ws.cache_steps_ * kXlitMaxLiveHypotheses * d);

  // The embedding is built in h and normalized into x, which leaves h free as scratch for the
  // layers.
  std::span<float> embedded = Rows(ws.h_, length, d);
  Embed(model, model.encoder_embed_tokens(), model.source_vocab_size(), source,
        2, /*same_position=*/false, embedded);
  std::span<float> x = Rows(ws.x_, length, d);
  ApplyLayerNorm(model, model.encoder_layernorm_embedding(), embedded, length,
                 x);

  std::span<float> h = Rows(ws.h_, length, d);
  std::span<float> q = Rows(ws.q_, length, d);
  std::span<float> k = Rows(ws.k_, length, d);
  std::span<float> v = Rows(ws.v_, length, d);
  std::span<float> a = Rows(ws.a_, length, d);
  std::span<float> y = Rows(ws.y_, length, d);
  for (const XlitEncoderLayer& layer : model.encoder_layers()) {
    ApplyLayerNorm(model, layer.self_attn_layer_norm, x, length, h);
    ApplyLinear(model, layer.q_proj, h, length, q);
    // Scaling the query once has the same effect as scaling every score computed from it.
    Scale(q, model.attention_scale());
    ApplyLinear(model, layer.k_proj, h, length, k);
    ApplyLinear(model, layer.v_proj, h, length, v);
    // Every position attends to the whole source, without a mask. Results go to a separate buffer,
    // so q, k and v stay intact for later positions.
    for (size_t t = 0; t < length; ++t) {
      AttendHeads(model, q.data() + t * d, k.data(), v.data(), length, d,
                  a.data() + t * d);
    }
    ApplyLinear(model, layer.out_proj, a, length, y);
    AddInPlace(x, y);
    // This overwrites h and y, which the spans above also view. Both have been used up by now and
    // are refilled in the next round.
    FeedForward(model, layer, length, x, ws.h_, ws.ffn_, ws.y_);
  }

  ws.length_ = length;
  std::span<float> states = Rows(ws.states_, length, d);
  ApplyLayerNorm(model, model.encoder_layer_norm(), x, length, states);
  const size_t block = length * d;
  // The encoder states stay fixed while the word is decoded, so their projections are computed
  // once here and not at each step.
  for (size_t l = 0; l < layers; ++l) {
    const XlitDecoderLayer& layer = model.decoder_layers()[l];
    ApplyLinear(
        model, layer.encoder_k_proj, states, length,
        std::span<float>(ws.cross_keys_.data() + l * block, length * d));
    ApplyLinear(
        model, layer.encoder_v_proj, states, length,
        std::span<float>(ws.cross_values_.data() + l * block, length * d));
  }
}

XlitDecoder::XlitDecoder(const XlitModel& model, XlitWorkspace& workspace)
    : model_(model), workspace_(workspace) {
  CHECK_EQ(workspace_.d_, model_.d());
  // The length is set by RunXlitEncoder, so this catches a workspace in which no encoder has run.
  CHECK_GE(workspace_.length_, 1u);
}

XlitDecoder::~XlitDecoder() = default;

void XlitDecoder::Step(std::span<const int32_t> last_tokens,
                       std::vector<float>* log_probs) {
  XlitWorkspace& ws = workspace_;
  const size_t d = model_.d();
  const size_t rows = last_tokens.size();
  const size_t vocab = model_.target_vocab_size();
  CHECK_GE(rows, 1u);
  CHECK_LE(rows, kXlitMaxLiveHypotheses);
  // Cached blocks are packed by row count, so after the first step the count may change only
  // through Reorder.
  CHECK(steps_ == 0 || rows == live_);
  CHECK_LT(steps_, kXlitMaxDecoderSteps);
  live_ = rows;

  std::span<float> embedded = Rows(ws.h_, rows, d);
  Embed(model_, model_.decoder_embed_tokens(), vocab, last_tokens, steps_ + 2,
        /*same_position=*/true, embedded);
  std::span<float> x = Rows(ws.x_, rows, d);
  ApplyLayerNorm(model_, model_.decoder_layernorm_embedding(), embedded, rows,
                 x);

  // Counts this step too, because its keys and values join the cache before the attention reads
  // it.
  const size_t n = steps_ + 1;
  std::span<float> h = Rows(ws.h_, rows, d);
  std::span<float> q = Rows(ws.q_, rows, d);
  std::span<float> a = Rows(ws.a_, rows, d);
  std::span<float> y = Rows(ws.y_, rows, d);
  const size_t cross_block = ws.length_ * d;
  // Must come before any SelfCache call of this step, since growing moves the cache and would
  // leave earlier pointers dangling.
  ReserveSteps(n);
  for (size_t l = 0; l < model_.decoder_layers().size(); ++l) {
    const XlitDecoderLayer& layer = model_.decoder_layers()[l];
    float* keys = ws.SelfCache(l, 0);
    float* values = ws.SelfCache(l, 1);
    ApplyLayerNorm(model_, layer.self_attn_layer_norm, x, rows, h);
    ApplyLinear(model_, layer.q_proj, h, rows, q);
    Scale(q, model_.attention_scale());
    // This step's keys and values go straight to the end of the caches.
    ApplyLinear(model_, layer.k_proj, h, rows,
                std::span<float>(keys + steps_ * rows * d, rows * d));
    ApplyLinear(model_, layer.v_proj, h, rows,
                std::span<float>(values + steps_ * rows * d, rows * d));
    // Rows of all hypotheses alternate within the cache, so the stride skips the others. With 3
    // rows, hypothesis 1 reads cache rows 1, 4, 7 and so on.
    for (size_t b = 0; b < rows; ++b) {
      AttendHeads(model_, q.data() + b * d, keys + b * d, values + b * d, n,
                  rows * d, a.data() + b * d);
    }
    ApplyLinear(model_, layer.out_proj, a, rows, y);
    AddInPlace(x, y);

    ApplyLayerNorm(model_, layer.encoder_attn_layer_norm, x, rows, h);
    ApplyLinear(model_, layer.encoder_q_proj, h, rows, q);
    Scale(q, model_.attention_scale());
    const float* cross_keys = ws.cross_keys_.data() + l * cross_block;
    const float* cross_values = ws.cross_values_.data() + l * cross_block;
    // All hypotheses share one source, so the keys and values have no offset for b.
    for (size_t b = 0; b < rows; ++b) {
      AttendHeads(model_, q.data() + b * d, cross_keys, cross_values,
                  ws.length_, d, a.data() + b * d);
    }
    ApplyLinear(model_, layer.encoder_out_proj, a, rows, y);
    AddInPlace(x, y);

    FeedForward(model_, layer, rows, x, ws.h_, ws.ffn_, ws.y_);
  }
  ApplyLayerNorm(model_, model_.decoder_layer_norm(), x, rows, h);

  // Same size at every step of a word, so the caller's buffer is reused.
  log_probs->resize(rows * vocab);
  std::span<const uint16_t> projection =
      model_.half_weights(model_.output_projection());
  CHECK_EQ(projection.size(), vocab * d);
  XlitSkinnyProduct(rows, vocab, d, h.data(), projection.data(),
                    /*bias=*/nullptr, log_probs->data());
  // Turns scores into log-probabilities. Taking off the largest first keeps expf from overflowing.
  // Two equal scores become 0 and 0, their sum is 2, and each ends at -log 2, about -0.693.
  for (size_t b = 0; b < rows; ++b) {
    float* row = log_probs->data() + b * vocab;
    const float largest = *std::max_element(row, row + vocab);
    float sum = 0.0f;
    for (size_t t = 0; t < vocab; ++t) {
      row[t] -= largest;
      sum += expf(row[t]);
    }
    const float log_sum = logf(sum);
    for (size_t t = 0; t < vocab; ++t) {
      row[t] -= log_sum;
    }
  }
  // Advanced only at the end, because the layers above use the old count as the place to write in
  // the caches.
  ++steps_;
}

// Row j of the next step continues old row parents[j]. A parent may appear several times or not at
// all, so hypotheses can be copied and dropped.
void XlitDecoder::Reorder(std::span<const size_t> parents) {
  CHECK_GE(parents.size(), 1u);
  CHECK_LE(parents.size(), kXlitMaxLiveHypotheses);
  for (size_t parent : parents) {
    CHECK_LT(parent, live_);
  }
  for (size_t l = 0; l < model_.decoder_layers().size(); ++l) {
    for (size_t kind = 0; kind < 2; ++kind) {
      ReorderCache(workspace_.SelfCache(l, kind), parents);
    }
  }
  // Set after all caches are rebuilt, because ReorderCache reads the old row count from it.
  live_ = parents.size();
}

void XlitDecoder::ReserveSteps(size_t steps) {
  XlitWorkspace& ws = workspace_;
  CHECK_LE(steps, kXlitMaxDecoderSteps);
  if (steps <= ws.cache_steps_) {
    return;
  }
  const size_t d = model_.d();
  // Doubling keeps copies rare: a cache of 8 steps that needs a ninth grows to 16. The step limit
  // caps it.
  const size_t new_steps =
      std::min(std::max(steps, 2 * ws.cache_steps_), kXlitMaxDecoderSteps);
  auto cache = std::make_unique_for_overwrite<float[]>(
      ws.layers_ * 2 * new_steps * kXlitMaxLiveHypotheses * d);
  // Rows are packed by the live count and not by the maximum, so the filled part is one stretch at
  // the front of each block.
  const size_t used = steps_ * live_ * d;
  for (size_t block = 0; block < ws.layers_ * 2; ++block) {
    std::memcpy(cache.get() + block * new_steps * kXlitMaxLiveHypotheses * d,
                ws.SelfCache(block / 2, block % 2), used * sizeof(float));
  }
  ws.self_cache_ = std::move(cache);
  // Changed only after the copy, since SelfCache finds the old blocks by the old capacity.
  ws.cache_steps_ = new_steps;
}

void XlitDecoder::ReorderCache(float* cache, std::span<const size_t> parents) {
  // Step t's block moves from t × live_ × d to t × new_live × d. A shrinking
  // set never writes past the block it reads, a growing one never before it,
  // so walking the steps upwards or downwards lets every block be rebuilt in
  // place from a copy of its old rows.
  const size_t d = model_.d();
  const size_t new_live = parents.size();
  float* old_rows = workspace_.reorder_rows_.data();
  auto rebuild = [&](size_t t) {
    // The copy is needed because parents may repeat or come in any order, so a row could be
    // overwritten before its last use.
    std::memcpy(old_rows, cache + t * live_ * d, live_ * d * sizeof(float));
    for (size_t j = 0; j < new_live; ++j) {
      std::memcpy(cache + (t * new_live + j) * d, old_rows + parents[j] * d,
                  d * sizeof(float));
    }
  };
  // Going from 3 rows to 2, step 1 reads rows 3 to 5 and writes rows 2 and 3, so step 2's rows
  // from 6 on are untouched.
  if (new_live <= live_) {
    for (size_t t = 0; t < steps_; ++t) {
      rebuild(t);
    }
  } else {
    // Going from 1 row to 3, step 1 must move to rows 3 to 5 before step 0 fills rows 0 to 2,
    // which would destroy it. The loop form counts down to 0 without wrapping and does nothing for
    // zero steps.
    for (size_t t = steps_; t-- > 0;) {
      rebuild(t);
    }
  }
}
