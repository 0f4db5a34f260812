/*
 * Runs a recurrent voice model over one audio window at a time and returns its speech probability.
 * A call joins the end of the window before it to the new samples and passes in the state from the
 * last good run, so windows must arrive in stream order.
 */
#include "components/welm_captions/silero_vad.h"

#include <algorithm>
#include <vector>

#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/ort_runtime.h"

namespace welm_captions {

// static
std::unique_ptr<SileroVad> SileroVad::Create(
    OrtRuntime& runtime,
    const base::FilePath& models_directory) {
  ModelPackReader reader(models_directory);
  std::unique_ptr<OrtSession> session =
      runtime.OpenSession(reader, kVadModelFile, kVadIntraOpThreads);
  if (!session) {
    return nullptr;
  }
  return std::make_unique<SileroVad>(std::move(session));
}

SileroVad::SileroVad(std::unique_ptr<OrtSession> session)
    : session_(std::move(session)) {}

SileroVad::~SileroVad() = default;

float SileroVad::Process(const float* window) {
  // Names, shapes and the sample rate are set on the first call only; later calls replace just the
  // float values. The audio tensor holds 64 + 512 = 576 samples.
  if (inputs_.empty()) {
    inputs_.resize(3);
    inputs_[0].name = "input";
    inputs_[0].shape = {1, kContext + kVadWindow};
    inputs_[1].name = "state";
    inputs_[1].shape = {2, 1, 128};
    inputs_[2].name = "sr";
    inputs_[2].int64_values = {16000};
  }
  std::vector<float>& input = inputs_[0].float_values;
  input.assign(context_.begin(), context_.end());
  input.insert(input.end(), window, window + kVadWindow);
  inputs_[1].float_values.assign(state_.begin(), state_.end());

  std::copy(window + kVadWindow - kContext, window + kVadWindow,
            context_.begin());

  // The state size is checked before the copy below, which writes into a fixed array of 256
  // floats.
  if (!session_->Run(inputs_, output_names_, outputs_) ||
      outputs_[0].float_values.empty() ||
      outputs_[1].float_values.size() != kState) {
    return 0.0f;
  }
  std::copy(outputs_[1].float_values.begin(), outputs_[1].float_values.end(),
            state_.begin());
  return outputs_[0].float_values[0];
}

}  // namespace welm_captions
