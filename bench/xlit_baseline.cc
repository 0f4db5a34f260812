// The transliteration forward pass as it was before the workspace and the
// skinny product: buffers allocated per call and per step, every projection a
// cblas_sgemm over the transposed weight (which OpenBLAS repacks on every
// call). Kept so that the benchmark measures today's path against it in one
// run.

#include "bench/xlit_baseline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "base/check.h"
#include "components/omnibox/browser/xlit_beam_search.h"
#include "components/omnibox/browser/xlit_blas.h"

namespace {

// The state of one word, as it was: buffers made per call and per step.
struct EncoderOutput {
  // Number of source tokens, counting the language tag and the end token around the letters.
  size_t length = 0;
  // The encoder's output after its last layer norm, length rows of d floats.
  std::vector<float> states;
  // One length x d matrix for each decoder layer, in layer order. They depend only on the
  // encoder's output, so they are computed once per word and read at every decoder step.
  std::vector<std::vector<float>> cross_keys;
  std::vector<std::vector<float>> cross_values;
};

// Runs the decoder one token at a time for all live hypotheses together. Each Step adds one row
// per hypothesis to the self-attention caches, and Reorder rearranges those rows after the beam
// search has picked survivors. Both the model and the encoder output are held by reference and
// must outlive the object.
class Decoder {
 public:
  Decoder(const XlitModel& model, const EncoderOutput& encoder);
  ~Decoder();
  void Step(std::span<const int32_t> last_tokens,
            std::vector<float>* log_probs);
  void Reorder(std::span<const size_t> parents);

 private:
  const XlitModel& model_;
  const EncoderOutput& encoder_;
  // Steps already in the caches. It also selects the position row of the next token.
  size_t steps_ = 0;
  // Hypotheses per cached step. The cache layout depends on it, so it may change only together
  // with the caches.
  size_t live_ = 0;
  // One cache per decoder layer. The row of hypothesis b at step t starts at (t * live_ + b) * d,
  // so a new step is a plain append.
  std::vector<std::vector<float>> self_keys_;
  std::vector<std::vector<float>> self_values_;
};

// Declared here because FeedForward, defined first, calls them.
void ApplyLayerNorm(const XlitModel& model,
                    const XlitNorm& norm,
                    std::span<const float> in,
                    size_t rows,
                    std::span<float> out);
void ApplyLinear(const XlitModel& model,
                 const XlitLinear& linear,
                 std::span<const float> in,
                 size_t rows,
                 std::span<float> out);
void AttendHeads(const XlitModel& model,
                 const float* query,
                 const float* keys,
                 const float* values,
                 size_t n,
                 size_t stride,
                 float* out);
float Gelu(float x);

// Buffers are rows × width and start zeroed.
std::vector<float> Zeros(size_t rows, size_t width) {
  return std::vector<float>(rows * width, 0.0f);
}

void AddInPlace(std::vector<float>& x, const std::vector<float>& y) {
  CHECK_EQ(x.size(), y.size());
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] += y[i];
  }
}

void Scale(std::vector<float>& x, float factor) {
  for (float& value : x) {
    value *= factor;
  }
}

// x += fc2(GELU(fc1(final_layer_norm(x)))).
template <typename Layer>
void FeedForward(const XlitModel& model,
                 const Layer& layer,
                 size_t rows,
                 std::vector<float>& x) {
  // Works for encoder and decoder layers alike, since it needs only final_layer_norm, fc1 and fc2.
  // The norm goes into a separate buffer, which leaves x untouched for the sum at the end.
  const size_t d = model.d();
  std::vector<float> h = Zeros(rows, d);
  ApplyLayerNorm(model, layer.final_layer_norm, x, rows, h);
  std::vector<float> f = Zeros(rows, layer.fc1.out);
  ApplyLinear(model, layer.fc1, h, rows, f);
  for (float& value : f) {
    value = Gelu(value);
  }
  std::vector<float> y = Zeros(rows, d);
  ApplyLinear(model, layer.fc2, f, rows, y);
  AddInPlace(x, y);
}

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
  // Each row is normalised on its own. A row {1, 3} has mean 2 and variance 1, so it becomes about
  // {-1, 1} before the weight and bias are applied.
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
    // The 1e-5 keeps the divisor above zero when all values in a row are equal; such a row comes
    // out as the bias alone.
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
  CHECK_EQ(in.size(), rows * linear.in);
  CHECK_EQ(out.size(), rows * linear.out);
  std::span<const float> weight =
      xlit_baseline::FloatMatrix(model, linear.weight);
  std::span<const float> bias = model.weights(linear.bias);
  CHECK_EQ(weight.size(), linear.out * linear.in);
  CHECK_EQ(bias.size(), linear.out);
  // Each output row is first set to the bias, and the product below is added to it because its
  // last factor, on the output, is 1. Whatever out held before is overwritten, so callers can
  // reuse buffers without clearing them.
  for (size_t r = 0; r < rows; ++r) {
    std::copy(bias.begin(), bias.end(), out.begin() + r * linear.out);
  }
  // The weight is stored with one row of linear.in values per output, so it is transposed to
  // multiply rows x in by in x out.
  XlitSgemm(/*transpose_b=*/true, rows, linear.out, linear.in, 1.0f, in.data(),
            linear.in, weight.data(), linear.in, 1.0f, out.data(), linear.out);
}

// Attention for a single query row over n key and value rows that lie stride floats apart. The
// stride lets the decoder pick one hypothesis out of an interleaved cache. Scores are not scaled
// here, so the caller must already have multiplied the query by attention_scale.
void AttendHeads(const XlitModel& model,
                 const float* query,
                 const float* keys,
                 const float* values,
                 size_t n,
                 size_t stride,
                 float* out) {
  const size_t d = model.d();
  const size_t hd = model.head_width();
  // With no rows there would be nothing to attend to, and the softmax would divide by a zero sum.
  CHECK_GE(n, 1u);
  CHECK_GE(stride, d);
  std::vector<float> scores(n);
  for (size_t h = 0; h < model.heads(); ++h) {
    // Head h owns hd adjacent columns of the query, keys, values and output, so the heads never
    // touch each other's data.
    const size_t column = h * hd;
    XlitSgemv(/*transpose_a=*/false, n, hd, 1.0f, keys + column, stride,
              query + column, 0.0f, scores.data());
    // Subtracting the largest score keeps every exponent at or below zero. Scores {100, 98} become
    // 1 and 0.135, giving weights of about 0.88 and 0.12, whereas expf(100) would overflow a
    // float.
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
    // The transposed product sums the value rows weighted by the scores and replaces this head's
    // slice of out.
    XlitSgemv(/*transpose_a=*/true, n, hd, 1.0f, values + column, stride,
              scores.data(), 0.0f, out + column);
  }
}

float Gelu(float x) {
  // The exact erf form, with 0.70710677 for 1 / sqrt(2). Gelu(0) is 0 and Gelu(1) is about 0.841.
  return x * 0.5f * (erff(x * 0.70710677f) + 1.0f);
}

// Turns the source tokens into states and then into each decoder layer's cross-attention keys and
// values, so that the decoder never has to project the source again.
EncoderOutput RunEncoder(const XlitModel& model,
                         std::span<const int32_t> source) {
  const size_t d = model.d();
  const size_t length = source.size();
  CHECK_GE(length, 1u);
  // Positions start at row 2, so token t uses row t + 2. Five tokens read rows 2 to 6 and need a
  // table of at least 7 rows.
  CHECK_LE(length + 2, XlitModel::kPositionRows);
  std::span<const float> embedding =
      xlit_baseline::FloatMatrix(model, model.encoder_embed_tokens());

  std::vector<float> x = Zeros(length, d);
  for (size_t t = 0; t < length; ++t) {
    // A token is used as a raw offset into the embedding, so it has to be checked first.
    CHECK_GE(source[t], 0);
    CHECK_LT(static_cast<size_t>(source[t]), model.source_vocab_size());
    const float* e = embedding.data() + static_cast<size_t>(source[t]) * d;
    std::span<const float> position = model.position_row(t + 2);
    for (size_t j = 0; j < d; ++j) {
      x[t * d + j] = model.embed_scale() * e[j] + position[j];
    }
  }
  std::vector<float> normed = Zeros(length, d);
  ApplyLayerNorm(model, model.encoder_layernorm_embedding(), x, length, normed);
  // The swap makes the normalised values the new x without a copy.
  x.swap(normed);

  // These buffers serve all layers in turn. That works because the norm, the projections and the
  // attention replace what they write to; only x carries a result from one layer to the next.
  std::vector<float> h = Zeros(length, d);
  std::vector<float> q = Zeros(length, d);
  std::vector<float> k = Zeros(length, d);
  std::vector<float> v = Zeros(length, d);
  std::vector<float> a = Zeros(length, d);
  std::vector<float> y = Zeros(length, d);
  for (const XlitEncoderLayer& layer : model.encoder_layers()) {
    ApplyLayerNorm(model, layer.self_attn_layer_norm, x, length, h);
    ApplyLinear(model, layer.q_proj, h, length, q);
    // Scaling the queries once has the same effect as scaling each dot product in AttendHeads.
    Scale(q, model.attention_scale());
    ApplyLinear(model, layer.k_proj, h, length, k);
    ApplyLinear(model, layer.v_proj, h, length, v);
    for (size_t t = 0; t < length; ++t) {
      // Every position attends to the full source, later positions included, as no mask is
      // applied.
      AttendHeads(model, q.data() + t * d, k.data(), v.data(), length, d,
                  a.data() + t * d);
    }
    ApplyLinear(model, layer.out_proj, a, length, y);
    AddInPlace(x, y);
    FeedForward(model, layer, length, x);
  }

  EncoderOutput output;
  output.length = length;
  output.states = Zeros(length, d);
  ApplyLayerNorm(model, model.encoder_layer_norm(), x, length, output.states);
  // The entries are pushed in decoder layer order, because Step looks them up by layer index.
  for (const XlitDecoderLayer& layer : model.decoder_layers()) {
    std::vector<float> keys = Zeros(length, d);
    std::vector<float> values = Zeros(length, d);
    ApplyLinear(model, layer.encoder_k_proj, output.states, length, keys);
    ApplyLinear(model, layer.encoder_v_proj, output.states, length, values);
    output.cross_keys.push_back(std::move(keys));
    output.cross_values.push_back(std::move(values));
  }
  return output;
}

// Creates one empty key cache and one empty value cache per decoder layer; Step fills them.
Decoder::Decoder(const XlitModel& model, const EncoderOutput& encoder)
    : model_(model),
      encoder_(encoder),
      self_keys_(model.decoder_layers().size()),
      self_values_(model.decoder_layers().size()) {}

Decoder::~Decoder() = default;

// Feeds the last token of each hypothesis and writes rows x vocab log probabilities, one row per
// hypothesis. All rows are at the same step and so share one position row.
void Decoder::Step(std::span<const int32_t> last_tokens,
                   std::vector<float>* log_probs) {
  const size_t d = model_.d();
  const size_t rows = last_tokens.size();
  const size_t vocab = model_.target_vocab_size();
  CHECK_GE(rows, 1u);
  // After the first step the number of rows must match the cached layout. A beam that grows or
  // shrinks has to go through Reorder before the next Step.
  CHECK(steps_ == 0 || rows == live_);
  // Keeps steps_ + 2, the position row read below, inside the table.
  CHECK_LE(steps_ + 2, XlitModel::kPositionRows - 1);
  live_ = rows;
  std::span<const float> embedding =
      xlit_baseline::FloatMatrix(model_, model_.decoder_embed_tokens());
  std::span<const float> position = model_.position_row(steps_ + 2);

  std::vector<float> x = Zeros(rows, d);
  for (size_t b = 0; b < rows; ++b) {
    CHECK_GE(last_tokens[b], 0);
    CHECK_LT(static_cast<size_t>(last_tokens[b]), vocab);
    const float* e = embedding.data() + static_cast<size_t>(last_tokens[b]) * d;
    for (size_t j = 0; j < d; ++j) {
      x[b * d + j] = model_.embed_scale() * e[j] + position[j];
    }
  }
  std::vector<float> normed = Zeros(rows, d);
  ApplyLayerNorm(model_, model_.decoder_layernorm_embedding(), x, rows, normed);
  x.swap(normed);

  // Counts the token being fed as well, since its key and value are appended before attention
  // runs.
  const size_t n = steps_ + 1;
  std::vector<float> h = Zeros(rows, d);
  std::vector<float> q = Zeros(rows, d);
  std::vector<float> k = Zeros(rows, d);
  std::vector<float> v = Zeros(rows, d);
  std::vector<float> a = Zeros(rows, d);
  std::vector<float> y = Zeros(rows, d);
  for (size_t l = 0; l < model_.decoder_layers().size(); ++l) {
    const XlitDecoderLayer& layer = model_.decoder_layers()[l];
    ApplyLayerNorm(model_, layer.self_attn_layer_norm, x, rows, h);
    ApplyLinear(model_, layer.q_proj, h, rows, q);
    Scale(q, model_.attention_scale());
    ApplyLinear(model_, layer.k_proj, h, rows, k);
    ApplyLinear(model_, layer.v_proj, h, rows, v);
    std::vector<float>& keys = self_keys_[l];
    std::vector<float>& values = self_values_[l];
    // The caches only ever hold this step and earlier ones, so self-attention needs no mask
    // against later tokens.
    keys.insert(keys.end(), k.begin(), k.end());
    values.insert(values.end(), v.begin(), v.end());
    for (size_t b = 0; b < rows; ++b) {
      // Starting at row b with a stride of rows * d visits only hypothesis b's history. With 3
      // hypotheses, hypothesis 1 reads cache rows 1, 4 and 7 for steps 0, 1 and 2.
      AttendHeads(model_, q.data() + b * d, keys.data() + b * d,
                  values.data() + b * d, n, rows * d, a.data() + b * d);
    }
    ApplyLinear(model_, layer.out_proj, a, rows, y);
    AddInPlace(x, y);

    ApplyLayerNorm(model_, layer.encoder_attn_layer_norm, x, rows, h);
    ApplyLinear(model_, layer.encoder_q_proj, h, rows, q);
    Scale(q, model_.attention_scale());
    for (size_t b = 0; b < rows; ++b) {
      // All hypotheses share the one source, so the keys and values are not offset by b and their
      // rows are d apart.
      AttendHeads(model_, q.data() + b * d, encoder_.cross_keys[l].data(),
                  encoder_.cross_values[l].data(), encoder_.length, d,
                  a.data() + b * d);
    }
    ApplyLinear(model_, layer.encoder_out_proj, a, rows, y);
    AddInPlace(x, y);

    FeedForward(model_, layer, rows, x);
  }
  ApplyLayerNorm(model_, model_.decoder_layer_norm(), x, rows, h);

  log_probs->assign(rows * vocab, 0.0f);
  std::span<const float> projection =
      xlit_baseline::FloatMatrix(model_, model_.output_projection());
  // The output projection has one row per target symbol and no bias. The final factor of 0 means
  // the old contents of log_probs do not count.
  XlitSgemm(/*transpose_b=*/true, rows, vocab, d, 1.0f, h.data(), d,
            projection.data(), d, 0.0f, log_probs->data(), vocab);
  for (size_t b = 0; b < rows; ++b) {
    float* row = log_probs->data() + b * vocab;
    // Log softmax per row, shifted by the largest score so that expf cannot overflow. Scores {2,
    // 0} become {0, -2}, the sum is 1.135 with logarithm 0.127, and the result is {-0.127,
    // -2.127}.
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
  // Advanced last, because the position row and n above are worked out from the count before this
  // step.
  ++steps_;
}

// Rebuilds the caches so that new hypothesis j continues the history of old hypothesis parents[j].
// A parent may appear several times or not at all. With 2 steps, 3 live rows and parents {2, 2},
// the new cache holds old rows 2, 2, 5, 5.
void Decoder::Reorder(std::span<const size_t> parents) {
  const size_t d = model_.d();
  const size_t new_live = parents.size();
  CHECK_GE(new_live, 1u);
  for (size_t l = 0; l < self_keys_.size(); ++l) {
    for (std::vector<float>* cache : {&self_keys_[l], &self_values_[l]}) {
      // A fresh buffer is needed because a row may be copied more than once and the row count per
      // step may change, so writing in place could destroy rows still to be read.
      std::vector<float> rebuilt(steps_ * new_live * d);
      for (size_t t = 0; t < steps_; ++t) {
        for (size_t j = 0; j < new_live; ++j) {
          CHECK_LT(parents[j], live_);
          const float* from = cache->data() + (t * live_ + parents[j]) * d;
          std::copy(from, from + d, rebuilt.data() + (t * new_live + j) * d);
        }
      }
      cache->swap(rebuilt);
    }
  }
  // Set only after every layer is rebuilt, since the source offsets above use the old count.
  live_ = new_live;
}

// Adapts Decoder to the interface the beam search drives. The step number is not passed on, as
// Decoder keeps its own count; the search must therefore start with a new Decoder.
class DecoderStepSource : public XlitStepSource {
 public:
  explicit DecoderStepSource(Decoder& decoder) : decoder_(decoder) {}
  void Step(size_t step,
            std::span<const int32_t> last_tokens,
            std::vector<float>* log_probs) override {
    decoder_.Step(last_tokens, log_probs);
  }
  void Reorder(std::span<const size_t> parents) override {
    decoder_.Reorder(parents);
  }

 private:
  Decoder& decoder_;
};

}  // namespace

namespace xlit_baseline {

// Returns a view as floats, while the model stores half precision. The first call for a model
// expands its whole store, and later calls cost a lock and a lookup. The map is keyed by the
// model's address, so it relies on a model keeping its address and weights.
std::span<const float> FloatMatrix(const XlitModel& model,
                                   const XlitView& view) {
  static std::mutex lock;
  static std::map<const XlitModel*, std::vector<float>> copies;
  // Covers both the lookup and the filling, so two threads cannot expand the same model at once.
  // The returned span stays valid after the lock is released: map entries do not move when others
  // are added, and a filled copy is not changed again.
  std::lock_guard<std::mutex> hold(lock);
  std::vector<float>& copy = copies[&model];
  if (copy.empty()) {
    copy.reserve(model.half_store().size());
    for (uint16_t half : model.half_store()) {
      copy.push_back(XlitHalfToFloat(half));
    }
  }
  // Needed only for its length. view.start is an offset into the whole store, and the copy keeps
  // the same order, so it applies there unchanged.
  std::span<const uint16_t> halves = model.half_weights(view);
  return std::span<const float>(copy.data() + view.start, halves.size());
}

// Transliterates one lower-case word, returning no candidates for an empty or overlong word, for
// "en", for a language without a tag, or for any character outside a to z. Otherwise it encodes
// the word once and lets the beam search drive the decoder.
std::vector<XlitCandidate> Generate(const XlitModel& model,
                                    std::string_view word,
                                    std::string_view language_key) {
  if (word.empty() || word.size() > XlitModel::kMaxWordLength ||
      language_key == "en") {
    return {};
  }
  auto tag = model.language_tags().find(language_key);
  if (tag == model.language_tags().end()) {
    return {};
  }
  // The source is the language tag, one token per letter, then the end token, so "ab" becomes four
  // tokens.
  std::vector<int32_t> source;
  source.push_back(tag->second);
  for (char c : word) {
    if (c < 'a' || c > 'z') {
      return {};
    }
    source.push_back(model.letter_table()[c - 'a']);
  }
  source.push_back(model.eos());

  // The decoder refers to encoder, and steps to the decoder, so they are declared in this order
  // and all stay alive through the search.
  EncoderOutput encoder = RunEncoder(model, source);
  Decoder decoder(model, encoder);
  DecoderStepSource steps(decoder);
  std::vector<XlitHypothesis> finished = RunXlitBeamSearch(
      steps, model.target_vocab_size(), model.pad(), model.eos());
  std::vector<XlitCandidate> candidates;
  // Candidates keep the order in which the search returned the hypotheses.
  for (const XlitHypothesis& hypothesis : finished) {
    XlitCandidate candidate;
    for (int32_t token : hypothesis.tokens) {
      candidate.text += model.target_symbols()[static_cast<size_t>(token)];
    }
    // Takes the score out of log space: -0.693 becomes about 0.5.
    candidate.score = std::exp(static_cast<double>(hypothesis.score));
    candidates.push_back(std::move(candidate));
  }
  return candidates;
}

}  // namespace xlit_baseline
