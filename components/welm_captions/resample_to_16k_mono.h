// The one conversion of stream audio into engine audio (16 kHz mono float). A
// ResamplerState belongs to one audio stream, is owned by its consumer and is
// used on one sequence at a time.
#ifndef COMPONENTS_WELM_CAPTIONS_RESAMPLE_TO_16K_MONO_H_
#define COMPONENTS_WELM_CAPTIONS_RESAMPLE_TO_16K_MONO_H_

#include <cstdint>
#include <memory>
#include <vector>

namespace media {
class SincResampler;
}

namespace welm_captions {

inline constexpr int32_t kLowestInputRate = 8000;
inline constexpr int32_t kHighestInputRate = 384000;
inline constexpr int kResamplerRequestFrames = 512;

struct ResamplerState {
  ResamplerState();
  // The resampler reads `pending` through its address.
  ResamplerState(const ResamplerState&) = delete;
  ResamplerState& operator=(const ResamplerState&) = delete;
  ~ResamplerState();

  int32_t input_rate = 16000;
  std::unique_ptr<media::SincResampler> resampler;
  // Mono samples at `input_rate` not yet consumed by the resampler.
  std::vector<float> pending;
  // Set once a rate outside the accepted range has been reported for this
  // stream.
  bool rate_warned = false;
};

// Appends the 16 kHz mono conversion of `count` interleaved samples to
// `output`. Audio at a rate outside 8000..384000 Hz or without channels is
// ignored.
void ResampleTo16kMono(ResamplerState& state,
                       const float* samples,
                       int64_t count,
                       int32_t channels,
                       int32_t input_rate,
                       std::vector<float>& output);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_RESAMPLE_TO_16K_MONO_H_
