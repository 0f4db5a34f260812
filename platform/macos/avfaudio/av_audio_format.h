// Stand-in for AVFAudio's `AVAudioFormat` and `AVAudioPCMBuffer`.
#ifndef MACOS_AVFAUDIO_AV_AUDIO_FORMAT_H_
#define MACOS_AVFAUDIO_AV_AUDIO_FORMAT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace avfaudio {

using AVAudioFrameCount = uint32_t;
using AVAudioChannelCount = uint32_t;

enum class AVAudioCommonFormat {
  kOtherFormat,
  kPCMFormatFloat32,
  kPCMFormatFloat64,
  kPCMFormatInt16,
  kPCMFormatInt32,
};

class AVAudioFormat {
 public:
  // `initWithCommonFormat:sampleRate:channels:interleaved:`; null (nil) for a
  // rate that is not positive or a channel count of 0.
  static std::shared_ptr<AVAudioFormat> initWithCommonFormat(
      AVAudioCommonFormat format,
      double sample_rate,
      AVAudioChannelCount channels,
      bool interleaved);

  AVAudioCommonFormat commonFormat() const { return common_format_; }
  double sampleRate() const { return sample_rate_; }
  AVAudioChannelCount channelCount() const { return channels_; }
  bool isInterleaved() const { return interleaved_; }

  // Stand-in only, no counterpart in AVFAudio: the locale of the analyzer that
  // asked for this format, which selects the test script's faults and record
  // for audio converted into it.
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

 private:
  AVAudioFormat(AVAudioCommonFormat format,
                double sample_rate,
                AVAudioChannelCount channels,
                bool interleaved);

  AVAudioCommonFormat common_format_;
  double sample_rate_;
  AVAudioChannelCount channels_;
  bool interleaved_;
  std::string tag_;
};

class AVAudioPCMBuffer {
 public:
  // `initWithPCMFormat:frameCapacity:`; null (nil) unless the format is
  // deinterleaved 32-bit float, or when the capacity is 0 or too large to
  // allocate.
  static std::shared_ptr<AVAudioPCMBuffer> initWithPCMFormat(
      std::shared_ptr<AVAudioFormat> format,
      AVAudioFrameCount frame_capacity);

  const std::shared_ptr<AVAudioFormat>& format() const { return format_; }
  AVAudioFrameCount frameCapacity() const { return frame_capacity_; }
  AVAudioFrameCount frameLength() const { return frame_length_; }
  // Clamped to the capacity.
  void setFrameLength(AVAudioFrameCount length);
  // One pointer per channel, each to `frameCapacity` samples.
  float* const* floatChannelData() { return channel_pointers_.data(); }

 private:
  AVAudioPCMBuffer(std::shared_ptr<AVAudioFormat> format,
                   AVAudioFrameCount frame_capacity);

  std::shared_ptr<AVAudioFormat> format_;
  AVAudioFrameCount frame_capacity_;
  AVAudioFrameCount frame_length_ = 0;
  std::vector<std::vector<float>> channels_;
  std::vector<float*> channel_pointers_;
};

}  // namespace avfaudio

#endif  // MACOS_AVFAUDIO_AV_AUDIO_FORMAT_H_
