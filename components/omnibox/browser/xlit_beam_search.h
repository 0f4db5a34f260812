// The beam search of the transliteration model: width 4, eight entries examined
// per step, finished hypotheses scored by their average log-probability per
// token. Independent of the model so that it can be driven by any source of
// per-step log-probabilities.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_BEAM_SEARCH_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_BEAM_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr size_t kXlitBeamWidth = 4;
inline constexpr size_t kXlitEntriesPerStep = 2 * kXlitBeamWidth;
inline constexpr size_t kXlitFinishedWanted = 4;
inline constexpr size_t kXlitLastStep = 200;

struct XlitHypothesis {
  // Generated target ids without the start token and, once finished, without
  // eos.
  std::vector<int32_t> tokens;
  // Live: sum of the token log-probabilities. Finished: that sum with eos, per
  // token.
  float score = 0.0f;
};

// Supplies one row of target log-probabilities per live hypothesis and follows
// the beam's reordering of its hypotheses.
class XlitStepSource {
 public:
  virtual ~XlitStepSource() = default;
  // `step` counts from 0; `last_tokens` holds each live hypothesis's last token
  // (eos at step 0).
  virtual void Step(size_t step,
                    std::span<const int32_t> last_tokens,
                    std::vector<float>* log_probs) = 0;
  // New hypothesis j extends old hypothesis parents[j].
  virtual void Reorder(std::span<const size_t> parents) = 0;
};

// Runs the search over a target vocabulary of `vocab_size` ids; returns the
// finished hypotheses, best first, equal scores in finishing order.
std::vector<XlitHypothesis> RunXlitBeamSearch(XlitStepSource& source,
                                              size_t vocab_size,
                                              int32_t pad,
                                              int32_t eos);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_BEAM_SEARCH_H_
