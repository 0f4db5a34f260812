/*
 * Converts sample rates by sliding a tabulated windowed-sinc kernel over buffered input. The
 * constructor builds the table and Flush() sets the start state. For each output frame, Resample()
 * has EnsureLoaded() pull in the input the kernel will cover, then blends the results of two
 * neighbouring table rows. The source position and the fill level both count from the start of the
 * input buffer, so they must move together when it slides.
 */
#include "media/base/sinc_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/check.h"

namespace media {

namespace {

// Sub-sample positions at which the kernel is tabulated.
constexpr int kKernelOffsetCount = 64;
// Taps per input frame of the ratio; 32 taps at ratios up to 1.
constexpr int kBaseKernelSize = 32;
// Cut-off as a fraction of the lower of the two Nyquist frequencies, leaving
// room for the transition band.
constexpr double kCutoffFraction = 0.9;

// Ratio 0.5 gives 32 taps, 2.75 rounds up to 3 and gives 96. A multiple of 32 keeps the size even,
// as the halving elsewhere needs.
int KernelSizeFor(double ratio) {
  return kBaseKernelSize * static_cast<int>(std::max(1.0, std::ceil(ratio)));
}

}  // namespace

SincResampler::SincResampler(double io_sample_rate_ratio,
                             int request_frames,
                             ReadCB read_cb)
    : io_sample_rate_ratio_(io_sample_rate_ratio),
      request_frames_(request_frames),
      read_cb_(std::move(read_cb)),
      kernel_size_(KernelSizeFor(io_sample_rate_ratio)),
      kernel_storage_(static_cast<size_t>(kernel_size_) *
                      (kKernelOffsetCount + 1)),
      input_buffer_(static_cast<size_t>(kernel_size_ + request_frames)) {
  CHECK_GT(io_sample_rate_ratio_, 0.0);
  CHECK_GT(request_frames_, 0);
  InitializeKernel();
  Flush();
}

SincResampler::~SincResampler() = default;

void SincResampler::InitializeKernel() {
  // In units of the input's Nyquist frequency: 0.9 when upsampling, 0.3 at ratio 3.
  const double cutoff =
      kCutoffFraction * std::min(1.0, 1.0 / io_sample_rate_ratio_);
  const int half = kernel_size_ / 2;
  // The inclusive bound adds a row for fraction 1, the upper neighbour when interpolating from the
  // last offset.
  for (int offset = 0; offset <= kKernelOffsetCount; ++offset) {
    const double fraction = static_cast<double>(offset) / kKernelOffsetCount;
    float* kernel =
        &kernel_storage_[static_cast<size_t>(offset) * kernel_size_];
    for (int i = 0; i < kernel_size_; ++i) {
      // Distance of tap i from the output's source position.
      const double d = (i - half + 1) - fraction;
      const double z = std::numbers::pi * cutoff * d;
      // The limit at zero, where the division would give NaN.
      const double sinc = z == 0.0 ? 1.0 : std::sin(z) / z;
      const double w = 2.0 * std::numbers::pi * d / kernel_size_;
      // Reaches zero at d = +-kernel_size_ / 2, so the taps fade out at the ends.
      const double window = 0.42 + 0.5 * std::cos(w) + 0.08 * std::cos(2.0 * w);
      // Scaling by the cut-off makes the taps sum to about 1, which keeps a constant input at its
      // level.
      kernel[i] = static_cast<float>(cutoff * sinc * window);
    }
  }
}

void SincResampler::Flush() {
  std::fill(input_buffer_.begin(), input_buffer_.end(), 0.0f);
  buffered_ = kernel_size_;
  // The first frame to be read will land here, behind a kernel of zeros, so output starts without
  // delay.
  virtual_source_index_ = kernel_size_;
}

void SincResampler::PrimeWithSilence() {
  Flush();
  virtual_source_index_ = kernel_size_ - kernel_size_ / 2;
}

int SincResampler::ChunkSize() const {
  // Rounds down, so a chunk never advances by more than one request; the result is 0 when the
  // ratio exceeds request_frames_.
  return static_cast<int>(request_frames_ / io_sample_rate_ratio_);
}

void SincResampler::EnsureLoaded(long needed) {
  while (needed >= buffered_) {
    if (buffered_ + request_frames_ > static_cast<long>(input_buffer_.size())) {
      // Keep one kernel of history; older frames are never touched again.
      const long shift = buffered_ - kernel_size_;
      std::copy(input_buffer_.begin() + shift,
                input_buffer_.begin() + buffered_, input_buffer_.begin());
      buffered_ = kernel_size_;
      // The position and the target index refer to the same frames as before the slide.
      virtual_source_index_ -= shift;
      needed -= shift;
    }
    read_cb_.Run(request_frames_, &input_buffer_[buffered_]);
    buffered_ += request_frames_;
  }
}

void SincResampler::Resample(int frames, float* destination) {
  const int half = kernel_size_ / 2;
  for (int j = 0; j < frames; ++j) {
    // The last tap reads half a kernel past the integer position.
    EnsureLoaded(static_cast<long>(virtual_source_index_) + half);
    // Taken after EnsureLoaded(), which may have lowered the position.
    const long base = static_cast<long>(virtual_source_index_);
    // Position 100.3 gives 19.2: row 19, with weight 0.2 on row 20.
    const double offset = (virtual_source_index_ - base) * kKernelOffsetCount;
    const int index =
        std::min(static_cast<int>(offset), kKernelOffsetCount - 1);
    const float weight = static_cast<float>(offset - index);
    const float* input = &input_buffer_[base - half + 1];
    const float* k0 =
        &kernel_storage_[static_cast<size_t>(index) * kernel_size_];
    const float* k1 = k0 + kernel_size_;
    float sum0 = 0.0f;
    float sum1 = 0.0f;
    for (int i = 0; i < kernel_size_; ++i) {
      sum0 += input[i] * k0[i];
      sum1 += input[i] * k1[i];
    }
    destination[j] = (1.0f - weight) * sum0 + weight * sum1;
    virtual_source_index_ += io_sample_rate_ratio_;
  }
}

}  // namespace media
