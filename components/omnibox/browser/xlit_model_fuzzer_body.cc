/*
 * Feeds raw bytes to the model parser and treats a refusal as a normal outcome; once a model is
 * accepted, a broken invariant aborts through CHECK, which is how the fuzzer notices it.
 */
#include "components/omnibox/browser/xlit_model_fuzzer_body.h"

#include <cmath>
#include <memory>

#include "base/check.h"
#include "components/omnibox/browser/xlit_model.h"

bool XlitModelFuzzOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<XlitModel> model = XlitModel::Parse(data, size);
  if (!model) {
    return false;
  }
  for (float value : model->float_store()) {
    CHECK(std::isfinite(value));
  }
  for (uint16_t half : model->half_store()) {
    // All five exponent bits set means infinity or NaN in binary16, so 0x7C00 and 0x7E00 both fail
    // here.
    CHECK_NE(half & 0x7C00, 0x7C00);
  }
  CHECK_EQ(model->d() % model->heads(), 0u);
  // Inference cost grows with the model; small accepted models also exercise
  // the forward pass.
  if (model->half_store().size() + model->float_store().size() <= (1u << 16) &&
      !model->language_tags().empty()) {
    std::vector<XlitCandidate> candidates =
        model->Generate("ab", model->language_tags().begin()->first);
    CHECK_LE(candidates.size(), 4u);
  }
  return true;
}
