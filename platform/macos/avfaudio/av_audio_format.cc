/*
 * Builds audio formats and the sample buffers that use them. The factories check their arguments
 * and return null on bad ones, so the private constructors can rely on valid values. A buffer
 * shares ownership of its format and owns one sample vector per channel.
 */
#include "macos/avfaudio/av_audio_format.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace avfaudio {

namespace {
// Stands for the allocation limit of the real class: 2^28 frames (1 GiB of
// floats per channel).
constexpr AVAudioFrameCount kMaxFrameCapacity = 1u << 28;
}  // namespace

AVAudioFormat::AVAudioFormat(AVAudioCommonFormat format,
                             double sample_rate,
                             AVAudioChannelCount channels,
                             bool interleaved)
    : common_format_(format),
      sample_rate_(sample_rate),
      channels_(channels),
      interleaved_(interleaved) {}

std::shared_ptr<AVAudioFormat> AVAudioFormat::initWithCommonFormat(
    AVAudioCommonFormat format,
    double sample_rate,
    AVAudioChannelCount channels,
    bool interleaved) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(sample_rate > 0) || !std::isfinite(sample_rate) || channels == 0 ||
      format == AVAudioCommonFormat::kOtherFormat) {
    return nullptr;
  }
  return std::shared_ptr<AVAudioFormat>(
      new AVAudioFormat(format, sample_rate, channels, interleaved));
}

AVAudioPCMBuffer::AVAudioPCMBuffer(std::shared_ptr<AVAudioFormat> format,
                                   AVAudioFrameCount frame_capacity)
    : format_(std::move(format)), frame_capacity_(frame_capacity) {
  // The vector takes its final size before the pointers are collected; growing it or a channel
  // later could leave them dangling.
  channels_.resize(format_->channelCount());
  for (auto& channel : channels_) {
    channel.assign(frame_capacity_, 0.0f);
    channel_pointers_.push_back(channel.data());
  }
}

std::shared_ptr<AVAudioPCMBuffer> AVAudioPCMBuffer::initWithPCMFormat(
    std::shared_ptr<AVAudioFormat> format,
    AVAudioFrameCount frame_capacity) {
  // Interleaved mono is accepted because a single channel has the same layout either way.
  if (!format ||
      format->commonFormat() != AVAudioCommonFormat::kPCMFormatFloat32 ||
      (format->isInterleaved() && format->channelCount() > 1) ||
      frame_capacity == 0 || frame_capacity > kMaxFrameCapacity) {
    return nullptr;
  }
  return std::shared_ptr<AVAudioPCMBuffer>(
      new AVAudioPCMBuffer(std::move(format), frame_capacity));
}

// The length starts at 0 and does not follow writes to the samples, so whoever fills the buffer
// must set it. Asking for 5000 with a capacity of 4832 gives 4832.
void AVAudioPCMBuffer::setFrameLength(AVAudioFrameCount length) {
  frame_length_ = std::min(length, frame_capacity_);
}

}  // namespace avfaudio
