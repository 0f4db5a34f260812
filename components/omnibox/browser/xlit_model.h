// The transliteration model: the parsed contents of "xlit-model.bin" (a
// fairseq-layout transformer encoder-decoder with binary16 weights), plus the
// tables derived at load. Immutable once Parse() returns, so one model may be
// read from several threads at once.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_MODEL_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_MODEL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A dense row-major tensor in one of the model's two stores: matrices in the
// binary16 store, vectors (normalisations, biases) in the float store.
struct XlitView {
  size_t start = 0;
  size_t count = 0;
  bool half = false;
};

struct XlitNorm {
  XlitView weight;
  XlitView bias;
};

struct XlitLinear {
  XlitView weight;  // [out, in]
  XlitView bias;    // [out]; empty for the output projection
  size_t out = 0;
  size_t in = 0;
};

struct XlitEncoderLayer {
  XlitNorm self_attn_layer_norm;
  XlitLinear q_proj;
  XlitLinear k_proj;
  XlitLinear v_proj;
  XlitLinear out_proj;
  XlitNorm final_layer_norm;
  XlitLinear fc1;
  XlitLinear fc2;
};

struct XlitDecoderLayer {
  XlitNorm self_attn_layer_norm;
  XlitLinear q_proj;
  XlitLinear k_proj;
  XlitLinear v_proj;
  XlitLinear out_proj;
  XlitNorm encoder_attn_layer_norm;
  XlitLinear encoder_q_proj;
  XlitLinear encoder_k_proj;
  XlitLinear encoder_v_proj;
  XlitLinear encoder_out_proj;
  XlitNorm final_layer_norm;
  XlitLinear fc1;
  XlitLinear fc2;
};

// One generated spelling: its text and the geometric mean of its per-token
// probabilities.
struct XlitCandidate {
  std::u16string text;
  double score = 0.0;
};

class XlitModel {
 public:
  static constexpr size_t kPositionRows = 256;
  // The longest word Generate() takes; the transliterator leaves longer runs
  // of letters as typed.
  static constexpr size_t kMaxWordLength = 32;

  XlitModel(const XlitModel&) = delete;
  XlitModel& operator=(const XlitModel&) = delete;
  ~XlitModel();

  // Builds a model from the whole file; null when any check of the file fails.
  // Keeps no reference to `data`. Logs nothing: the caller reports the failure.
  static std::unique_ptr<XlitModel> Parse(const uint8_t* data, size_t length);

  // At most four spellings of the lower-case Latin `word` in the script of
  // `language_key`, best first; empty for input the model does not handle.
  // Every call works in buffers of its own, freed when it returns.
  std::vector<XlitCandidate> Generate(std::string_view word,
                                      std::string_view language_key) const;

  size_t d() const { return d_; }
  size_t heads() const { return heads_; }
  size_t head_width() const { return head_width_; }
  float embed_scale() const { return embed_scale_; }
  float attention_scale() const { return attention_scale_; }
  int32_t pad() const { return pad_; }
  int32_t eos() const { return eos_; }
  int32_t unk() const { return unk_; }
  size_t source_vocab_size() const { return source_vocab_size_; }
  size_t target_vocab_size() const { return target_symbols_.size(); }

  // Source token id of 'a' + i.
  const std::array<int32_t, 26>& letter_table() const { return letter_table_; }
  const std::map<std::string, int32_t, std::less<>>& language_tags() const {
    return language_tags_;
  }
  const std::vector<std::u16string>& target_symbols() const {
    return target_symbols_;
  }

  // A vector tensor as floats.
  std::span<const float> weights(const XlitView& view) const;
  // A matrix tensor as the file's binary16 bits: the projections read them as
  // they lie, their speed being bound by how many weight bytes they read, and
  // every bit pattern converts exactly to a float.
  std::span<const uint16_t> half_weights(const XlitView& view) const;
  const std::vector<float>& float_store() const { return float_store_; }
  const std::vector<uint16_t>& half_store() const { return half_store_; }

  const XlitView& encoder_embed_tokens() const { return encoder_embed_tokens_; }
  const XlitNorm& encoder_layernorm_embedding() const {
    return encoder_layernorm_embedding_;
  }
  const std::vector<XlitEncoderLayer>& encoder_layers() const {
    return encoder_layers_;
  }
  const XlitNorm& encoder_layer_norm() const { return encoder_layer_norm_; }

  const XlitView& decoder_embed_tokens() const { return decoder_embed_tokens_; }
  const XlitNorm& decoder_layernorm_embedding() const {
    return decoder_layernorm_embedding_;
  }
  const std::vector<XlitDecoderLayer>& decoder_layers() const {
    return decoder_layers_;
  }
  const XlitNorm& decoder_layer_norm() const { return decoder_layer_norm_; }
  const XlitView& output_projection() const { return output_projection_; }

  // Row `row` (d floats) of the sinusoidal position table.
  std::span<const float> position_row(size_t row) const;

  // The binary16 bytes of the required tensors in the file, and the bytes of
  // the arrays the loaded model keeps (weights, position table, target
  // symbols), for the memory figures of the benchmark.
  size_t tensor_bytes() const;
  size_t held_bytes() const;

 private:
  class Builder;

  XlitModel(size_t d, size_t heads);

  size_t d_;
  size_t heads_;
  size_t head_width_;
  float embed_scale_;
  float attention_scale_;
  int32_t pad_ = 1;
  int32_t eos_ = 2;
  int32_t unk_ = 3;
  size_t source_vocab_size_ = 0;

  std::array<int32_t, 26> letter_table_{};
  std::map<std::string, int32_t, std::less<>> language_tags_;
  std::vector<std::u16string> target_symbols_;

  std::vector<float> float_store_;
  std::vector<uint16_t> half_store_;

  XlitView encoder_embed_tokens_;
  XlitNorm encoder_layernorm_embedding_;
  std::vector<XlitEncoderLayer> encoder_layers_;
  XlitNorm encoder_layer_norm_;

  XlitView decoder_embed_tokens_;
  XlitNorm decoder_layernorm_embedding_;
  std::vector<XlitDecoderLayer> decoder_layers_;
  XlitNorm decoder_layer_norm_;
  XlitView output_projection_;

  std::vector<float> position_table_;
};

// Fills `table` (XlitModel::kPositionRows rows of d floats) with the fairseq
// sinusoidal positions; the row of `pad` stays zero.
void BuildPositionTable(size_t d, int32_t pad, std::vector<float>* table);

// binary16 bits to binary32, exactly; the caller rejects infinities and NaNs
// beforehand. Inline: the forward pass converts every embedding row it reads.
inline float XlitHalfToFloat(uint16_t half) {
  const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
  uint32_t exponent = (half >> 10) & 0x1F;
  uint32_t fraction = half & 0x3FF;
  uint32_t bits;
  if (exponent == 0) {
    if (fraction == 0) {
      bits = sign;
    } else {
      // Subnormal: shift the fraction up until its leading one is the implicit
      // bit.
      int shift = 0;
      while ((fraction & 0x400) == 0) {
        fraction <<= 1;
        ++shift;
      }
      fraction &= 0x3FF;
      bits = sign | static_cast<uint32_t>(127 - 15 + 1 - shift) << 23 |
             fraction << 13;
    }
  } else {
    bits = sign | (exponent - 15 + 127) << 23 | fraction << 13;
  }
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_MODEL_H_
