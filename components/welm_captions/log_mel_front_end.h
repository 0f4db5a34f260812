// The log-mel front end of the CTC recogniser and the settings of the captions
// pack. Owned by the CTC engine; made once and only read afterwards, so one
// front end may serve several computations at once.
#ifndef COMPONENTS_WELM_CAPTIONS_LOG_MEL_FRONT_END_H_
#define COMPONENTS_WELM_CAPTIONS_LOG_MEL_FRONT_END_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct PFFFT_Setup;

namespace welm_captions {

class ModelPackReader;

inline constexpr int kEngineSampleRate = 16000;
inline constexpr int kMelBands = 80;

// Settings of "engine.json"; defaults when the file is absent.
struct EngineConfig {
  // 0: T = n / hop + 1 frames are valid ("n/hop+1"); 1: n / hop ("n/hop").
  int32_t valid_frames_rule = 0;
  // 0: reflect padding; 1: constant (zero) padding.
  int32_t padding = 0;
  // The CTC blank's index in every language's token list.
  int32_t blank = 256;
};

// None when "engine.json" is malformed, not an object, or holds a bad value.
std::optional<EngineConfig> ReadEngineConfig(ModelPackReader& reader);

class LogMelFrontEnd {
 public:
  // None when "window.f32" or "mel_fb.f32" is missing or of the wrong size.
  static std::unique_ptr<LogMelFrontEnd> Create(ModelPackReader& reader,
                                                const EngineConfig& config);

  LogMelFrontEnd(const LogMelFrontEnd&) = delete;
  LogMelFrontEnd& operator=(const LogMelFrontEnd&) = delete;
  ~LogMelFrontEnd();

  // 80 bands x T frames, band-major (band b at frame t is b * T + t),
  // normalised per band over the first V frames; frames from V on are 0.
  std::vector<float> Compute(const float* samples,
                             int64_t count,
                             int32_t* frames,
                             int32_t* valid_frames) const;

 private:
  LogMelFrontEnd(std::vector<float> frame_window,
                 std::vector<float> filter_bank,
                 const EngineConfig& config);

  const std::vector<float> frame_window_;
  const std::vector<float> filter_bank_;
  const EngineConfig config_;
  PFFFT_Setup* const fft_setup_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_LOG_MEL_FRONT_END_H_
