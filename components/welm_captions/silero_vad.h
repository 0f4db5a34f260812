// Voice activity detection with the "silero_vad.onnx" model on 512-sample
// windows at 16 kHz, carrying the model's recurrent state from window to
// window. One per stream (or per language detector), owned by it and used on
// its sequence only.
#ifndef COMPONENTS_WELM_CAPTIONS_SILERO_VAD_H_
#define COMPONENTS_WELM_CAPTIONS_SILERO_VAD_H_

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"

#include "components/welm_captions/ort_runtime.h"

namespace welm_captions {

inline constexpr int kVadWindow = 512;
inline constexpr char kVadModelFile[] = "silero_vad.onnx";
inline constexpr int kVadIntraOpThreads = 1;

class SileroVad {
 public:
  // None when the model cannot be opened.
  static std::unique_ptr<SileroVad> Create(
      OrtRuntime& runtime,
      const base::FilePath& models_directory);

  // Over a session the owner opened itself from kVadModelFile.
  explicit SileroVad(std::unique_ptr<OrtSession> session);
  SileroVad(const SileroVad&) = delete;
  SileroVad& operator=(const SileroVad&) = delete;
  ~SileroVad();

  // The probability, 0..1, that the 512-sample window holds speech; 0 when the
  // model cannot be run (the state is then kept, the context has advanced).
  float Process(const float* window);

 private:
  static constexpr int kContext = 64;
  static constexpr int kState = 256;

  const std::unique_ptr<OrtSession> session_;
  std::array<float, kState> state_{};
  std::array<float, kContext> context_{};
  // Kept between windows so that their storage is reused.
  std::vector<NamedTensor> inputs_;
  const std::vector<std::string> output_names_ = {"output", "stateN"};
  std::vector<NamedTensor> outputs_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_SILERO_VAD_H_
