// Stand-in for AVFAudio's `AVAudioConverter` (stateful resampling).
#ifndef MACOS_AVFAUDIO_AV_AUDIO_CONVERTER_H_
#define MACOS_AVFAUDIO_AV_AUDIO_CONVERTER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "macos/avfaudio/av_audio_format.h"
#include "macos/swift/result.h"

namespace avfaudio {

using AVAudioPacketCount = uint32_t;

enum class AVAudioConverterInputStatus { kHaveData, kNoDataNow, kEndOfStream };
enum class AVAudioConverterOutputStatus {
  kHaveData,
  kInputRanDry,
  kEndOfStream,
  kError
};

// Asked for input while converting: sets the status and returns a buffer with
// kHaveData.
using AVAudioConverterInputBlock =
    std::function<std::shared_ptr<AVAudioPCMBuffer>(
        AVAudioPacketCount packets,
        AVAudioConverterInputStatus* status)>;

// Resamples with a Kaiser-windowed sinc kernel (32 zero crossings, 95% of the
// lower Nyquist frequency), tabulated finely and interpolated linearly. Input
// that the kernel still needs stays in the converter between calls, so a stream
// converted chunk by chunk equals the stream converted at once. Equal rates
// pass the samples through unchanged. Not thread-safe.
class AVAudioConverter {
 public:
  // `initFromFormat:toFormat:`; null (nil) unless both formats are mono 32-bit
  // float.
  static std::shared_ptr<AVAudioConverter> initFromFormat(
      std::shared_ptr<AVAudioFormat> from,
      std::shared_ptr<AVAudioFormat> to);
  AVAudioConverter(const AVAudioConverter&) = delete;
  AVAudioConverter& operator=(const AVAudioConverter&) = delete;
  ~AVAudioConverter();

  // `convertToBuffer:error:withInputFromBlock:`: fills `output` (setting its
  // frame length) until it is full or the input block has no more data for now.
  // On kError, `error` is set.
  AVAudioConverterOutputStatus convertToBuffer(
      AVAudioPCMBuffer* output,
      std::optional<swift::Error>* error,
      const AVAudioConverterInputBlock& input);

 private:
  AVAudioConverter(std::shared_ptr<AVAudioFormat> from,
                   std::shared_ptr<AVAudioFormat> to);

  bool CanProduce() const;
  float Produce();
  void Append(const float* samples, size_t count);
  void Trim();

  const std::shared_ptr<AVAudioFormat> from_;
  const std::shared_ptr<AVAudioFormat> to_;
  const bool pass_through_;
  // Input samples per output sample.
  const double step_;
  // Half the kernel's length, in input samples.
  const double half_length_;
  const double cutoff_;
  std::vector<float> kernel_table_;

  std::vector<float> history_;
  int64_t history_start_ = 0;
  int64_t next_output_ = 0;
  bool ended_ = false;
  uint64_t conversions_ = 0;
};

}  // namespace avfaudio

#endif  // MACOS_AVFAUDIO_AV_AUDIO_CONVERTER_H_
