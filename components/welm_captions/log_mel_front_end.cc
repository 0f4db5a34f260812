/*
 * Turns audio samples into normalised log-mel features and reads the settings that steer this.
 * Create copies the window and filter bank out of the pack, so the reader is not needed
 * afterwards. Compute then applies pre-emphasis, padding, a windowed FFT per frame, filter-bank
 * sums, a logarithm and per-band normalisation, in that order. Its scratch memory is local to the
 * call, and the members are only read.
 */
#include "components/welm_captions/log_mel_front_end.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/welm_captions/model_pack_reader.h"
#include "pffft.h"

namespace welm_captions {

namespace {

constexpr int kHop = 160;
constexpr int kFftSize = 512;
constexpr int kWindowSize = 400;
// Half of kFftSize, which centres frame t on sample t * kHop.
constexpr int kPadding = 256;
// kFftSize / 2 + 1: the bins from DC up to and including Nyquist.
constexpr int kBins = 257;
constexpr float kPreEmphasis = 0.97f;
// 2^-24, added to the energy so that a silent band gives about -16.6 rather than minus infinity.
constexpr float kLogFloor = 5.9604645e-8f;
constexpr double kVarianceFloor = 5.960464477539063e-8;
// Rounded to float before widening, so it differs slightly from the double 1e-5.
constexpr double kEpsilon = static_cast<double>(1e-5f);
constexpr size_t kWindowBytes = kWindowSize * sizeof(float);
constexpr size_t kFilterBankBytes = kBins * kMelBands * sizeof(float);
constexpr size_t kMaxJsonDepth = 200;

// 64-byte aligned scratch for PFFFT, freed with it.
struct AlignedBuffer {
  explicit AlignedBuffer(size_t floats)
      : data(
            static_cast<float*>(pffft_aligned_malloc(floats * sizeof(float)))) {
  }
  ~AlignedBuffer() { pffft_aligned_free(data); }
  // A copy would free the same block twice.
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  float* const data;
};

// Copies bytewise because a char span need not be aligned for float. Bytes after the last whole
// float are dropped, so Create checks the sizes first.
std::vector<float> FloatsOf(std::span<const char> bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

}  // namespace

// A file that cannot be read gives the defaults. An unknown string for "valid_frames" or "pad" is
// refused, while a value of another type counts as unset, because FindString returns null for it.
std::optional<EngineConfig> ReadEngineConfig(ModelPackReader& reader) {
  EngineConfig config;
  std::optional<std::span<const char>> bytes = reader.ReadFile("engine.json");
  if (!bytes) {
    return config;
  }
  std::optional<base::Value> json =
      base::JSONReader::Read(std::string_view(bytes->data(), bytes->size()),
                             base::JSON_PARSE_RFC, kMaxJsonDepth);
  if (!json || !json->is_dict()) {
    return std::nullopt;
  }
  const base::Value::Dict& settings = json->GetDict();
  if (const std::string* rule = settings.FindString("valid_frames")) {
    if (*rule == "n/hop") {
      config.valid_frames_rule = 1;
    } else if (*rule != "n/hop+1") {
      return std::nullopt;
    }
  }
  if (const std::string* pad = settings.FindString("pad")) {
    if (*pad == "constant") {
      config.padding = 1;
    } else if (*pad != "reflect") {
      return std::nullopt;
    }
  }
  // Find, unlike a typed lookup, tells a blank of the wrong type from an absent one.
  if (const base::Value* blank = settings.Find("blank")) {
    // Negative integers, numbers beyond 32 bits, fractions and every other type
    // are refused.
    if (!blank->is_int() || blank->GetInt() < 0) {
      return std::nullopt;
    }
    config.blank = blank->GetInt();
  }
  return config;
}

// static
std::unique_ptr<LogMelFrontEnd> LogMelFrontEnd::Create(
    ModelPackReader& reader,
    const EngineConfig& config) {
  std::optional<std::span<const char>> window = reader.ReadFile("window.f32");
  std::optional<std::span<const char>> filter_bank =
      reader.ReadFile("mel_fb.f32");
  // The sizes must match exactly (1600 and 82240 bytes), since Compute indexes both tables without
  // bounds checks.
  if (!window || window->size() != kWindowBytes || !filter_bank ||
      filter_bank->size() != kFilterBankBytes) {
    return nullptr;
  }
  // Centres the 400 window values in the 512-sample frame: they fill indices 56 to 455, with 56
  // zeros on either side.
  std::vector<float> frame_window(kFftSize, 0.0f);
  std::vector<float> window_values = FloatsOf(*window);
  std::copy(window_values.begin(), window_values.end(),
            frame_window.begin() + (kFftSize - kWindowSize) / 2);
  return std::unique_ptr<LogMelFrontEnd>(new LogMelFrontEnd(
      std::move(frame_window), FloatsOf(*filter_bank), config));
}

LogMelFrontEnd::LogMelFrontEnd(std::vector<float> frame_window,
                               std::vector<float> filter_bank,
                               const EngineConfig& config)
    : frame_window_(std::move(frame_window)),
      filter_bank_(std::move(filter_bank)),
      config_(config),
      fft_setup_(pffft_new_setup(kFftSize, PFFFT_REAL)) {}

LogMelFrontEnd::~LogMelFrontEnd() {
  pffft_destroy_setup(fft_setup_);
}

std::vector<float> LogMelFrontEnd::Compute(const float* x,
                                           int64_t n,
                                           int32_t* frames,
                                           int32_t* valid_frames) const {
  // For n = 1000 there are 7 frames; they are all valid under rule 0 and 6 are under rule 1. Empty
  // input still gives one frame.
  const int64_t t_count = n / kHop + 1;
  int64_t v_count = n / kHop + 1;
  if (config_.valid_frames_rule == 1) {
    // Below one hop n / kHop is 0, so one frame is kept valid; the mean below divides by this
    // count.
    v_count = n >= kHop ? n / kHop : 1;
  }
  *frames = static_cast<int32_t>(t_count);
  *valid_frames = static_cast<int32_t>(v_count);

  std::vector<float> y(n);
  for (int64_t k = 0; k < n; ++k) {
    // The first sample has no predecessor and passes unchanged.
    y[k] = k == 0 ? x[0] : x[k] - kPreEmphasis * x[k - 1];
  }
  std::vector<float> padded(n + 2 * kPadding, 0.0f);
  for (int64_t i = 0; i < n + 2 * kPadding; ++i) {
    int64_t source = i - kPadding;
    // Reflects the pre-emphasised signal without repeating the edge sample: i = 255 reads y[1],
    // and i = n + 256 reads y[n - 2].
    if (config_.padding == 0) {
      if (i < kPadding) {
        source = kPadding - i;
      } else if (i >= n + kPadding) {
        source = 2 * n + kPadding - 2 - i;
      }
    }
    // Constant padding gets its zeros here. So does reflection when n is 256 or less and the
    // mirrored index falls outside the signal.
    padded[i] = source >= 0 && source < n ? y[source] : 0.0f;
  }

  std::vector<float> features(kMelBands * t_count);
  AlignedBuffer frame(kFftSize);
  AlignedBuffer spectrum(kFftSize);
  AlignedBuffer work(kFftSize);
  float power[kBins];
  for (int64_t t = 0; t < t_count; ++t) {
    // The last frame starts at or before n, so its 512 samples end within the n + 512 padded ones.
    const float* start = &padded[t * kHop];
    for (int i = 0; i < kFftSize; ++i) {
      frame.data[i] = start[i] * frame_window_[i];
    }
    pffft_transform_ordered(fft_setup_, frame.data, spectrum.data, work.data,
                            PFFFT_FORWARD);
    // PFFFT's ordered real output packs two purely real bins into the first pair: DC at index 0
    // and Nyquist at index 1. The other bins follow as (re, im) pairs.
    power[0] = spectrum.data[0] * spectrum.data[0];
    power[kBins - 1] = spectrum.data[1] * spectrum.data[1];
    for (int k = 1; k < kBins - 1; ++k) {
      const float re = spectrum.data[2 * k];
      const float im = spectrum.data[2 * k + 1];
      power[k] = re * re + im * im;
    }
    // Bins outer and bands inner walks the filter bank in memory order; each
    // band still sums its bins in ascending order.
    float energy[kMelBands] = {};
    for (int k = 0; k < kBins; ++k) {
      const float* weights = &filter_bank_[k * kMelBands];
      for (int b = 0; b < kMelBands; ++b) {
        energy[b] += power[k] * weights[b];
      }
    }
    for (int b = 0; b < kMelBands; ++b) {
      features[b * t_count + t] = std::log(energy[b] + kLogFloor);
    }
  }

  for (int b = 0; b < kMelBands; ++b) {
    float* band = &features[b * t_count];
    // Double accumulators limit the rounding error over long inputs.
    double sum = 0;
    for (int64_t t = 0; t < v_count; ++t) {
      sum += band[t];
    }
    const double mean = sum / v_count;
    double squares = 0;
    for (int64_t t = 0; t < v_count; ++t) {
      squares += (band[t] - mean) * (band[t] - mean);
    }
    // Sample variance with divisor V - 1. A single valid frame divides by 1 instead of 0, gets
    // variance 0 and is normalised to 0.
    double variance = squares / std::max<int64_t>(v_count - 1, 1);
    // Without the floor, a constant band would be scaled by 1 / kEpsilon, magnifying any rounding
    // residue in the mean; with it the scale stays below 4000.
    variance = std::max(variance, kVarianceFloor);
    const double scale = 1.0 / (std::sqrt(variance) + kEpsilon);
    for (int64_t t = 0; t < v_count; ++t) {
      band[t] = static_cast<float>(scale * (band[t] - mean));
    }
    // These frames still hold raw log energies, which the mean and variance left out. With 1600
    // samples under rule 1, frame 10 of 0 to 10 is cleared.
    std::fill(band + v_count, band + t_count, 0.0f);
  }
  return features;
}

}  // namespace welm_captions
