/*
 * Resamples a mono float stream by pulling input on demand. convertToBuffer writes samples from
 * Produce while CanProduce allows it; otherwise it asks the input block for more, which Append
 * adds to history_. Trim then drops input that later outputs no longer need. Positions count from
 * the start of the stream: history_[i] is input sample history_start_ + i, and next_output_ is the
 * next output's index, so both survive from call to call.
 */
#include "macos/avfaudio/av_audio_converter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "macos/internal/environment.h"

namespace avfaudio {

namespace {

constexpr double kZeroCrossings = 32;
constexpr double kCutoff = 0.95;
constexpr double kKaiserBeta = 9.0;
constexpr int kTableStepsPerSample = 512;

// Sums the power series of the modified Bessel function I0, deriving each term from the one
// before. For x = 2 the terms run 1, 1, 0.25, and so on, until one no longer changes the sum at
// double precision.
double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 64; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-17) {
      break;
    }
  }
  return sum;
}

bool IsMonoFloat(const AVAudioFormat& format) {
  return format.commonFormat() == AVAudioCommonFormat::kPCMFormatFloat32 &&
         format.channelCount() == 1;
}

}  // namespace

// The initializers read the members, since the arguments have been moved from, and rely on step_
// being declared before the two values derived from it. At 16000 to 48000, step_ is 1/3, cutoff_
// 0.95 and half_length_ about 33.68. At 16000 to 8000, step_ is 2, so cutoff_ halves to 0.475 and
// half_length_ doubles to about 67.37.
AVAudioConverter::AVAudioConverter(std::shared_ptr<AVAudioFormat> from,
                                   std::shared_ptr<AVAudioFormat> to)
    : from_(std::move(from)),
      to_(std::move(to)),
      pass_through_(from_->sampleRate() == to_->sampleRate()),
      step_(from_->sampleRate() / to_->sampleRate()),
      half_length_(kZeroCrossings / (kCutoff * std::min(1.0, 1.0 / step_))),
      cutoff_(kCutoff * std::min(1.0, 1.0 / step_)) {
  if (pass_through_) {
    return;
  }
  // h(x) = fc sinc(fc x) w(x / half_length), tabulated for x in [0,
  // half_length].
  const size_t size =
      static_cast<size_t>(std::ceil(half_length_ * kTableStepsPerSample)) + 2;
  // The two spare entries let Produce read index + 1 even at the kernel's edge.
  kernel_table_.resize(size);
  const double i0_beta = BesselI0(kKaiserBeta);
  for (size_t i = 0; i < size; ++i) {
    double x = static_cast<double>(i) / kTableStepsPerSample;
    double r = x / half_length_;
    // Past the edge, the square root below would get a negative argument.
    if (r >= 1) {
      kernel_table_[i] = 0;
      continue;
    }
    double u = std::numbers::pi * cutoff_ * x;
    double sinc = u == 0 ? 1 : std::sin(u) / u;
    double window = BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / i0_beta;
    // The factor cutoff_ keeps the gain for a constant signal close to 1.
    kernel_table_[i] = static_cast<float>(cutoff_ * sinc * window);
  }
}

AVAudioConverter::~AVAudioConverter() = default;

std::shared_ptr<AVAudioConverter> AVAudioConverter::initFromFormat(
    std::shared_ptr<AVAudioFormat> from,
    std::shared_ptr<AVAudioFormat> to) {
  if (!from || !to || !IsMonoFloat(*from) || !IsMonoFloat(*to)) {
    return nullptr;
  }
  return std::shared_ptr<AVAudioConverter>(
      new AVAudioConverter(std::move(from), std::move(to)));
}

// An output is ready once the last input sample under its kernel has arrived. At 16000 to 48000,
// output 0 reaches input 33, so it needs 34 samples.
bool AVAudioConverter::CanProduce() const {
  const int64_t available =
      history_start_ + static_cast<int64_t>(history_.size());
  if (pass_through_) {
    return next_output_ < available;
  }
  const double position = static_cast<double>(next_output_) * step_;
  return static_cast<int64_t>(std::floor(position + half_length_)) < available;
}

// Call only after CanProduce returned true, as the history is indexed unchecked; both use the same
// expression for the last sample.
float AVAudioConverter::Produce() {
  const int64_t n = next_output_++;
  if (pass_through_) {
    return history_[n - history_start_];
  }
  // Multiplying the index, rather than adding step_ repeatedly, keeps rounding errors from
  // building up over a long stream.
  const double position = static_cast<double>(n) * step_;
  // Starting at 0 treats the time before the stream as silence.
  const int64_t first = std::max<int64_t>(
      0, static_cast<int64_t>(std::ceil(position - half_length_)));
  const int64_t last =
      static_cast<int64_t>(std::floor(position + half_length_));
  double sum = 0;
  for (int64_t k = first; k <= last; ++k) {
    double offset =
        std::abs(position - static_cast<double>(k)) * kTableStepsPerSample;
    size_t index = static_cast<size_t>(offset);
    double fraction = offset - static_cast<double>(index);
    double weight =
        kernel_table_[index] +
        fraction * (kernel_table_[index + 1] - kernel_table_[index]);
    sum += weight * history_[k - history_start_];
  }
  return static_cast<float>(sum);
}

void AVAudioConverter::Append(const float* samples, size_t count) {
  history_.insert(history_.end(), samples, samples + count);
}

void AVAudioConverter::Trim() {
  int64_t keep_from = next_output_;
  if (!pass_through_) {
    // Keeps everything from the next output's first kernel sample, plus one as a margin. With
    // next_output_ at 300 and a step of 1/3, the kernel starts at 67, so input from 66 on stays.
    keep_from = static_cast<int64_t>(std::ceil(
                    static_cast<double>(next_output_) * step_ - half_length_)) -
                1;
  }
  // Near the stream's start keep_from is negative, and nothing is dropped.
  int64_t drop = std::clamp<int64_t>(keep_from - history_start_, 0,
                                     static_cast<int64_t>(history_.size()));
  history_.erase(history_.begin(), history_.begin() + drop);
  history_start_ += drop;
}

AVAudioConverterOutputStatus AVAudioConverter::convertToBuffer(
    AVAudioPCMBuffer* output,
    std::optional<swift::Error>* error,
    const AVAudioConverterInputBlock& input) {
  // Counted before the checks, so failed calls have a number too; the first call is 1.
  const uint64_t call = ++conversions_;
  if (!output || !IsMonoFloat(*output->format()) ||
      output->format()->sampleRate() != to_->sampleRate() ||
      macos_internal::Environment::Get().ConversionFails(to_->tag(), call)) {
    if (error) {
      *error = swift::Error{"AVAudioConverter: conversion failed"};
    }
    macos_internal::Environment::Get().RecordConversion(to_->tag(), 0, -1);
    return AVAudioConverterOutputStatus::kError;
  }
  float* out = output->floatChannelData()[0];
  const AVAudioFrameCount capacity = output->frameCapacity();
  AVAudioFrameCount produced = 0;
  uint64_t consumed = 0;
  bool ran_dry = false;
  while (produced < capacity) {
    if (CanProduce()) {
      out[produced++] = Produce();
      continue;
    }
    if (ended_ || ran_dry) {
      break;
    }
    // A block that leaves the status alone is taken to have no data.
    AVAudioConverterInputStatus status =
        AVAudioConverterInputStatus::kNoDataNow;
    std::shared_ptr<AVAudioPCMBuffer> buffer =
        input(capacity - produced, &status);
    switch (status) {
      case AVAudioConverterInputStatus::kHaveData:
        if (!buffer || buffer->format()->sampleRate() != from_->sampleRate()) {
          if (error) {
            *error = swift::Error{
                "AVAudioConverter: input buffer in the wrong format"};
          }
          return AVAudioConverterOutputStatus::kError;
        }
        Append(buffer->floatChannelData()[0], buffer->frameLength());
        consumed += buffer->frameLength();
        break;
      case AVAudioConverterInputStatus::kNoDataNow:
        // Lasts for this call only, so the next one asks again, whereas ended_ stays set and the
        // block is not called any more.
        ran_dry = true;
        break;
      case AVAudioConverterInputStatus::kEndOfStream:
        // The kernel's look-ahead past the last sample reads silence.
        ended_ = true;
        // When resampling, this lets outputs up to the last real sample pass CanProduce; at 16000
        // to 48000 it adds 35 zeros.
        history_.resize(
            history_.size() + static_cast<size_t>(std::ceil(half_length_)) + 1,
            0.0f);
        break;
    }
  }
  Trim();
  output->setFrameLength(produced);
  macos_internal::Environment::Get().RecordConversion(to_->tag(), consumed,
                                                      produced);
  // A full buffer reports kHaveData even after the input ended, so the caller comes back for the
  // rest.
  if (produced == capacity) {
    return AVAudioConverterOutputStatus::kHaveData;
  }
  return ended_ ? AVAudioConverterOutputStatus::kEndOfStream
                : AVAudioConverterOutputStatus::kInputRanDry;
}

}  // namespace avfaudio
