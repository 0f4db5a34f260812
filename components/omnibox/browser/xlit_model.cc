/*
 * Builds a transformer model from a byte buffer, giving either a complete model or null. Parse
 * reads the JSON header, takes the sizes from its config, fills the vocabulary tables, and then
 * has Builder resolve each tensor by name and shape before any weight is copied. Builder remembers
 * the first failure, so Parse tests for it once, at Convert. Views hold positions rather than
 * pointers and can be read through the weight accessors only after Convert has filled the stores.
 */
#include "components/omnibox/browser/xlit_model.h"

#include <cmath>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/omnibox/browser/xlit_file_header.h"
#include "components/omnibox/browser/xlit_unicode.h"

namespace {

constexpr char kMagic[] = "WXLM";
// Keeps token ids, which are vocabulary indices, well within int32_t, and bounds the matrix sizes
// derived from them.
constexpr size_t kMaxVocabulary = 65536;
// Tensors may overlap, so the weight stores could otherwise grow far past the
// file; they may hold at most this many times the binary16 values the data
// region has (a file without overlaps needs exactly one).
constexpr size_t kMaxStoreReuse = 4;

// A bool flag that, when given as a bool, must have `allowed`; any other JSON
// type counts as absent.
bool FlagAcceptable(const base::Value::Dict& config,
                    std::string_view key,
                    bool allowed) {
  std::optional<bool> flag = config.FindBool(key);
  return !flag || *flag == allowed;
}

// Unlike the flags, these values have no default: a missing one fails just as one out of range
// does.
std::optional<int64_t> RequiredInRange(const base::Value::Dict& config,
                                       std::string_view key,
                                       int64_t min,
                                       int64_t max) {
  std::optional<int64_t> value = FindXlitNonNegativeInt(config, key);
  if (!value || *value < min || *value > max) {
    return std::nullopt;
  }
  return value;
}

struct Hyperparameters {
  size_t d = 0;
  size_t heads = 0;
  size_t encoder_ffn = 0;
  size_t decoder_ffn = 0;
  size_t encoder_layers = 0;
  size_t decoder_layers = 0;
};

// Accepts the one architecture that Parse can load. An absent activation name or flag is taken as
// the supported variant, while the sizes must all be given.
std::optional<Hyperparameters> ReadConfig(const base::Value::Dict& config) {
  if (const std::string* activation = config.FindString("activation_fn");
      activation && *activation != "gelu") {
    return std::nullopt;
  }
  // Parse asks for the tensors of all these normalisations unconditionally, so a config that turns
  // one off cannot be loaded.
  for (std::string_view key :
       {"encoder_normalize_before", "decoder_normalize_before",
        "layernorm_embedding"}) {
    if (!FlagAcceptable(config, key, true)) {
      return std::nullopt;
    }
  }
  // These would change which tensors exist or how they are used: positions are computed here
  // instead of read, and both embeddings and the output projection are separate tensors.
  for (std::string_view key :
       {"no_scale_embedding", "encoder_learned_pos", "decoder_learned_pos",
        "no_token_positional_embeddings", "share_decoder_input_output_embed",
        "share_all_embeddings"}) {
    if (!FlagAcceptable(config, key, false)) {
      return std::nullopt;
    }
  }
  std::optional<int64_t> d =
      RequiredInRange(config, "encoder_embed_dim", 4, 4096);
  std::optional<int64_t> heads =
      RequiredInRange(config, "encoder_attention_heads", 1, 4096);
  std::optional<int64_t> encoder_ffn =
      RequiredInRange(config, "encoder_ffn_embed_dim", 1, 16384);
  std::optional<int64_t> decoder_ffn =
      RequiredInRange(config, "decoder_ffn_embed_dim", 1, 16384);
  std::optional<int64_t> encoder_layers =
      RequiredInRange(config, "encoder_layers", 1, 64);
  std::optional<int64_t> decoder_layers =
      RequiredInRange(config, "decoder_layers", 1, 64);
  // The presence tests must come before the dereferences. The width must be even because a
  // position row is half sines and half cosines, and a multiple of the head count because each
  // head gets an equal share: 256 with 4 heads gives 64, while 3 heads are refused.
  if (!d || !heads || !encoder_ffn || !decoder_ffn || !encoder_layers ||
      !decoder_layers || *d % 2 != 0 || *d % *heads != 0) {
    return std::nullopt;
  }
  // Encoder and decoder share one width and one head count. A missing decoder value compares
  // unequal to the engaged optional, so it fails too.
  if (FindXlitNonNegativeInt(config, "decoder_embed_dim") != d ||
      FindXlitNonNegativeInt(config, "decoder_attention_heads") != heads) {
    return std::nullopt;
  }
  Hyperparameters result;
  result.d = static_cast<size_t>(*d);
  result.heads = static_cast<size_t>(*heads);
  result.encoder_ffn = static_cast<size_t>(*encoder_ffn);
  result.decoder_ffn = static_cast<size_t>(*decoder_ffn);
  result.encoder_layers = static_cast<size_t>(*encoder_layers);
  result.decoder_layers = static_cast<size_t>(*decoder_layers);
  return result;
}

// The returned list belongs to `header` and must not outlive it. Checking every symbol here lets
// Parse call GetString() without testing types again.
const base::Value::List* ReadVocabulary(const base::Value::Dict& header,
                                        std::string_view key) {
  const base::Value::List* vocab = header.FindList(key);
  if (!vocab || vocab->empty() || vocab->size() > kMaxVocabulary) {
    return nullptr;
  }
  for (const base::Value& symbol : *vocab) {
    if (!symbol.is_string()) {
      return nullptr;
    }
  }
  return vocab;
}

}  // namespace

// Resolves the required tensors in file order, each getting the next range of
// its store (matrices the binary16 one, vectors the float one), then copies
// them in. Any failure leaves `ok_` false.
class XlitModel::Builder {
 public:
  // Keeps references to the model and the tensor dictionary and a pointer to the data, so all
  // three must outlive the builder.
  Builder(XlitModel& model,
          const base::Value::Dict& tensors,
          const uint8_t* data,
          size_t size)
      : model_(model), tensors_(tensors), data_(data), data_size_(size) {}

  // Reserves a place without copying, since the stores get their size only in Convert. The rank
  // picks the store: two dimensions mean binary16, one means float.
  XlitView Tensor(const std::string& name,
                  std::initializer_list<size_t> shape) {
    // After one failure every later call returns an empty view, which lets the caller chain calls
    // without testing each.
    if (!ok_) {
      return {};
    }
    const base::Value::Dict* entry = tensors_.FindDict(name);
    if (!entry) {
      return Fail();
    }
    const base::Value::List* dims = entry->FindList("shape");
    if (!dims || dims->size() != shape.size()) {
      return Fail();
    }
    size_t count = 1;
    auto expected = shape.begin();
    for (const base::Value& dim : *dims) {
      if (!dim.is_int() || dim.GetInt() < 0 ||
          static_cast<size_t>(dim.GetInt()) != *expected) {
        return Fail();
      }
      count *= *expected++;
    }
    std::optional<int64_t> offset = FindXlitNonNegativeInt(*entry, "offset");
    // Each value takes two bytes, so 50 values at offset 100 need a data region of at least 200
    // bytes; the sum is done in 64 bits. The last test keeps `elements_` within the limit, so its
    // subtraction cannot wrap. With 1000 data bytes the limit is 2000 values, and after 1900 a
    // tensor of 101 fails.
    if (count == 0 || !offset ||
        static_cast<uint64_t>(*offset) + 2 * static_cast<uint64_t>(count) >
            data_size_ ||
        count > kMaxStoreReuse * (data_size_ / 2) - elements_) {
      return Fail();
    }
    const bool half = shape.size() == 2;
    // Each store has its own cursor: a [2, 3] matrix followed by a vector of 3 both start at 0 and
    // leave the cursors at 6 and 3.
    size_t& next_start = half ? next_half_ : next_float_;
    XlitView view{next_start, count, half};
    next_start += count;
    elements_ += count;
    sources_.push_back({view, static_cast<size_t>(*offset)});
    return view;
  }

  XlitNorm Norm(const std::string& name, size_t d) {
    XlitNorm norm;
    norm.weight = Tensor(name + ".weight", {d});
    norm.bias = Tensor(name + ".bias", {d});
    return norm;
  }

  // The output size comes first, matching the [out, in] shape of the weight, so a layer from d to
  // a wider size is asked for as (name, wide, d).
  XlitLinear Linear(const std::string& name, size_t out, size_t in) {
    XlitLinear linear;
    linear.weight = Tensor(name + ".weight", {out, in});
    linear.bias = Tensor(name + ".bias", {out});
    linear.out = out;
    linear.in = in;
    return linear;
  }

  // Copies every resolved tensor into its store, converting the vectors to
  // floats; false on an infinity or NaN.
  bool Convert() {
    if (!ok_) {
      return false;
    }
    // The cursors now hold the final totals, so each store is allocated once at its exact size.
    model_.half_store_.assign(next_half_, 0);
    model_.float_store_.assign(next_float_, 0.0f);
    for (const Source& source : sources_) {
      const uint8_t* in = data_ + source.offset;
      uint16_t* out_half = model_.half_store_.data() + source.view.start;
      float* out_float = model_.float_store_.data() + source.view.start;
      for (size_t i = 0; i < source.view.count; ++i) {
        // Joins the bytes low one first, which works for any alignment and host byte order: 0x00
        // then 0x3C gives 0x3C00, which is 1.0.
        uint16_t half = static_cast<uint16_t>(in[2 * i] | in[2 * i + 1] << 8);
        // An exponent of all ones marks an infinity or NaN, which XlitHalfToFloat does not handle.
        // Matrices are tested too, although their bits are kept unconverted.
        if ((half & 0x7C00) == 0x7C00) {
          return false;
        }
        if (source.view.half) {
          out_half[i] = half;
        } else {
          out_float[i] = XlitHalfToFloat(half);
        }
      }
    }
    return true;
  }

 private:
  // Pairs a destination, counted in elements of a store, with a source offset, counted in bytes of
  // the data region.
  struct Source {
    XlitView view;
    size_t offset;
  };

  XlitView Fail() {
    ok_ = false;
    return {};
  }

  XlitModel& model_;
  const base::Value::Dict& tensors_;
  const uint8_t* data_;
  size_t data_size_;
  bool ok_ = true;
  size_t next_half_ = 0;
  size_t next_float_ = 0;
  // Values reserved in both stores together, the figure held against kMaxStoreReuse.
  size_t elements_ = 0;
  std::vector<Source> sources_;
};

// Needs a nonzero `heads` that divides `d`, which ReadConfig has checked. For 256 and 4 the head
// width is 64, the embedding scale 16 and the attention scale 0.125.
XlitModel::XlitModel(size_t d, size_t heads)
    : d_(d),
      heads_(heads),
      head_width_(d / heads),
      embed_scale_(static_cast<float>(std::sqrt(static_cast<double>(d)))),
      attention_scale_(
          static_cast<float>(1.0 / std::sqrt(static_cast<double>(d / heads)))) {
}

XlitModel::~XlitModel() = default;

// static
std::unique_ptr<XlitModel> XlitModel::Parse(const uint8_t* data,
                                            size_t length) {
  std::optional<XlitFileHeader> file = ReadXlitFileHeader(data, length, kMagic);
  if (!file) {
    return nullptr;
  }
  std::optional<base::Value::Dict> header = base::JSONReader::ReadDict(
      file->header, base::JSON_PARSE_RFC, kXlitHeaderMaxDepth);
  if (!header) {
    return nullptr;
  }
  const base::Value::Dict* config = header->FindDict("config");
  const base::Value::Dict* tensors = header->FindDict("tensors");
  if (!config || !tensors) {
    return nullptr;
  }
  std::optional<Hyperparameters> hp = ReadConfig(*config);
  if (!hp) {
    return nullptr;
  }

  // The constructor is private, so std::make_unique cannot call it.
  auto model = std::unique_ptr<XlitModel>(new XlitModel(hp->d, hp->heads));
  // Each id is optional by itself; one that is not given keeps the default from the class.
  if (const base::Value::Dict* special = config->FindDict("special_ids")) {
    if (auto pad = FindXlitNonNegativeInt(*special, "pad")) {
      model->pad_ = static_cast<int32_t>(*pad);
    }
    if (auto eos = FindXlitNonNegativeInt(*special, "eos")) {
      model->eos_ = static_cast<int32_t>(*eos);
    }
    if (auto unk = FindXlitNonNegativeInt(*special, "unk")) {
      model->unk_ = static_cast<int32_t>(*unk);
    }
  }

  const base::Value::List* src_vocab = ReadVocabulary(*header, "src_vocab");
  const base::Value::List* tgt_vocab = ReadVocabulary(*header, "tgt_vocab");
  if (!src_vocab || !tgt_vocab) {
    return nullptr;
  }
  // The special ids must be valid in both vocabularies, so the smaller one sets the bound: with
  // 100 source and 80 target symbols, id 80 is refused.
  const size_t smallest = std::min(src_vocab->size(), tgt_vocab->size());
  for (int32_t id : {model->pad_, model->eos_, model->unk_}) {
    if (static_cast<size_t>(id) >= smallest) {
      return nullptr;
    }
  }
  model->source_vocab_size_ = src_vocab->size();

  // Letters without a source symbol stay mapped to the unknown id, so this has to follow the
  // reading of the special ids.
  model->letter_table_.fill(model->unk_);
  // The index in the list is the token id. If a symbol occurs twice, the last one wins for a
  // letter, but the first one for a language tag, since emplace does not overwrite.
  for (size_t i = 0; i < src_vocab->size(); ++i) {
    const std::string& symbol = (*src_vocab)[i].GetString();
    if (symbol.size() == 1 && symbol[0] >= 'a' && symbol[0] <= 'z') {
      model->letter_table_[symbol[0] - 'a'] = static_cast<int32_t>(i);
    } else if (symbol.size() >= 5 && symbol.starts_with("__") &&
               symbol.ends_with("__")) {
      // Strips two underscores from each end, so "__hi__" is stored as "hi". The minimum length of
      // five guarantees a tag of at least one character.
      model->language_tags_.emplace(symbol.substr(2, symbol.size() - 4),
                                    static_cast<int32_t>(i));
    }
  }
  // Every symbol is stored, with none skipped, so that a target token id indexes this vector
  // directly.
  model->target_symbols_.reserve(tgt_vocab->size());
  for (const base::Value& symbol : *tgt_vocab) {
    model->target_symbols_.push_back(XlitUTF8ToUTF16(symbol.GetString()));
  }

  const size_t d = hp->d;
  const size_t S = src_vocab->size();
  const size_t T = tgt_vocab->size();
  // The order of the calls below sets each tensor's place in the stores, while its place in the
  // data region comes from its own offset.
  Builder b(*model, *tensors, file->rest, file->rest_length);

  model->encoder_embed_tokens_ =
      b.Tensor("encoder.embed_tokens.weight", {S, d});
  model->encoder_layernorm_embedding_ =
      b.Norm("encoder.layernorm_embedding", d);
  // The loop runs to its end even after a failed tensor; the layers then hold empty views, and the
  // whole model is dropped after Convert.
  for (size_t l = 0; l < hp->encoder_layers; ++l) {
    const std::string e = "encoder.layers." + std::to_string(l);
    XlitEncoderLayer layer;
    layer.self_attn_layer_norm = b.Norm(e + ".self_attn_layer_norm", d);
    layer.q_proj = b.Linear(e + ".self_attn.q_proj", d, d);
    layer.k_proj = b.Linear(e + ".self_attn.k_proj", d, d);
    layer.v_proj = b.Linear(e + ".self_attn.v_proj", d, d);
    layer.out_proj = b.Linear(e + ".self_attn.out_proj", d, d);
    layer.final_layer_norm = b.Norm(e + ".final_layer_norm", d);
    // The feed-forward pair widens from d to the inner size and comes back, so the two weights
    // have mirrored shapes.
    layer.fc1 = b.Linear(e + ".fc1", hp->encoder_ffn, d);
    layer.fc2 = b.Linear(e + ".fc2", d, hp->encoder_ffn);
    model->encoder_layers_.push_back(layer);
  }
  model->encoder_layer_norm_ = b.Norm("encoder.layer_norm", d);

  model->decoder_embed_tokens_ =
      b.Tensor("decoder.embed_tokens.weight", {T, d});
  model->decoder_layernorm_embedding_ =
      b.Norm("decoder.layernorm_embedding", d);
  for (size_t l = 0; l < hp->decoder_layers; ++l) {
    const std::string p = "decoder.layers." + std::to_string(l);
    XlitDecoderLayer layer;
    layer.self_attn_layer_norm = b.Norm(p + ".self_attn_layer_norm", d);
    layer.q_proj = b.Linear(p + ".self_attn.q_proj", d, d);
    layer.k_proj = b.Linear(p + ".self_attn.k_proj", d, d);
    layer.v_proj = b.Linear(p + ".self_attn.v_proj", d, d);
    layer.out_proj = b.Linear(p + ".self_attn.out_proj", d, d);
    // The attention over the encoder output can use d by d projections throughout because
    // ReadConfig requires equal widths on both sides.
    layer.encoder_attn_layer_norm = b.Norm(p + ".encoder_attn_layer_norm", d);
    layer.encoder_q_proj = b.Linear(p + ".encoder_attn.q_proj", d, d);
    layer.encoder_k_proj = b.Linear(p + ".encoder_attn.k_proj", d, d);
    layer.encoder_v_proj = b.Linear(p + ".encoder_attn.v_proj", d, d);
    layer.encoder_out_proj = b.Linear(p + ".encoder_attn.out_proj", d, d);
    layer.final_layer_norm = b.Norm(p + ".final_layer_norm", d);
    layer.fc1 = b.Linear(p + ".fc1", hp->decoder_ffn, d);
    layer.fc2 = b.Linear(p + ".fc2", d, hp->decoder_ffn);
    model->decoder_layers_.push_back(layer);
  }
  model->decoder_layer_norm_ = b.Norm("decoder.layer_norm", d);
  // One row per target symbol and no bias, so this is a plain view and not an XlitLinear.
  model->output_projection_ =
      b.Tensor("decoder.output_projection.weight", {T, d});

  if (!b.Convert()) {
    return nullptr;
  }
  // Needs the final pad id, whose row is left at zero.
  BuildPositionTable(d, model->pad_, &model->position_table_);
  return model;
}

// Views of both stores count from 0, so one passed to the wrong accessor could be in range and
// still give unrelated weights; the first check stops that. The span is valid while the model
// lives.
std::span<const float> XlitModel::weights(const XlitView& view) const {
  CHECK(!view.half);
  CHECK(view.start + view.count <= float_store_.size());
  return std::span<const float>(float_store_.data() + view.start, view.count);
}

std::span<const uint16_t> XlitModel::half_weights(const XlitView& view) const {
  CHECK(view.half);
  CHECK(view.start + view.count <= half_store_.size());
  return std::span<const uint16_t>(half_store_.data() + view.start, view.count);
}

// Float values are counted at two bytes as well, since that is their size in the file: 1000 matrix
// values and 10 vector values give 2020.
size_t XlitModel::tensor_bytes() const {
  return (half_store_.size() + float_store_.size()) * sizeof(uint16_t);
}

// Uses capacities, so memory reserved beyond the current size counts. The letter table, the
// language tags and the layer lists are left out.
size_t XlitModel::held_bytes() const {
  size_t total = float_store_.capacity() * sizeof(float) +
                 half_store_.capacity() * sizeof(uint16_t) +
                 position_table_.capacity() * sizeof(float) +
                 target_symbols_.capacity() * sizeof(std::u16string);
  for (const std::u16string& symbol : target_symbols_) {
    total += symbol.capacity() * sizeof(char16_t);
  }
  return total;
}

std::span<const float> XlitModel::position_row(size_t row) const {
  CHECK(row < kPositionRows);
  return std::span<const float>(position_table_.data() + row * d_, d_);
}

// Replaces the old contents of the table. In each row the first half holds the sines and the
// second half the cosines of the same angles.
void BuildPositionTable(size_t d, int32_t pad, std::vector<float>* table) {
  table->assign(XlitModel::kPositionRows * d, 0.0f);
  // For d = 4 this is 2, so the frequencies are 1 and 1/10000, and row 1 holds sin 1, sin 0.0001,
  // cos 1, cos 0.0001.
  const size_t half = d / 2;
  // ln 10000; a width of 2 has a single frequency, for which the step is never
  // used.
  const float step = half > 1
                         ? static_cast<float>(-9.210340371976184 /
                                              static_cast<double>(half - 1))
                         : 0.0f;
  for (size_t r = 0; r < XlitModel::kPositionRows; ++r) {
    // The sign is tested before the cast, which would turn a negative id into a huge index. A pad
    // id of 256 or more matches no row, and then every row is filled.
    if (pad >= 0 && r == static_cast<size_t>(pad)) {
      continue;
    }
    float* row = table->data() + r * d;
    for (size_t j = 0; j < half; ++j) {
      const float a =
          expf(step * static_cast<float>(j)) * static_cast<float>(r);
      row[j] = sinf(a);
      row[half + j] = cosf(a);
    }
  }
}
