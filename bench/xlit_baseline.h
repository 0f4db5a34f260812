// The transliteration path of before, for the benchmark's ratio (see
// xlit_baseline.cc).

#ifndef BENCH_XLIT_BASELINE_H_
#define BENCH_XLIT_BASELINE_H_

#include <span>
#include <string_view>
#include <vector>

#include "components/omnibox/browser/xlit_model.h"

namespace xlit_baseline {

// XlitModel::Generate as it was computed before.
std::vector<XlitCandidate> Generate(const XlitModel& model,
                                    std::string_view word,
                                    std::string_view language_key);

// A matrix of the model as floats, which the path of before read: converted
// once per model into a copy the benchmark keeps.
std::span<const float> FloatMatrix(const XlitModel& model,
                                   const XlitView& view);

}  // namespace xlit_baseline

#endif  // BENCH_XLIT_BASELINE_H_
