/*
 * Grows up to kXlitBeamWidth token sequences one token per step, ranking all their continuations
 * together by summed log-probability. Each step gets one row of scores per live sequence, masks
 * forbidden tokens, adds the sequence's own score and sorts. High-ranking eos entries become
 * finished results, while the best other entries form the next beam. Reorder must run between two
 * Step calls, because the source's rows have to line up with the new beam.
 */
#include "components/omnibox/browser/xlit_beam_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "base/check.h"

std::vector<XlitHypothesis> RunXlitBeamSearch(XlitStepSource& source,
                                              size_t vocab_size,
                                              int32_t pad,
                                              int32_t eos) {
  constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();
  CHECK_GE(vocab_size, 1u);
  std::vector<XlitHypothesis> live(1);
  std::vector<int32_t> last_tokens = {eos};
  std::vector<XlitHypothesis> finished;
  std::vector<float> scores;
  std::vector<size_t> order;

  for (size_t step = 0;; ++step) {
    const size_t rows = live.size();
    source.Step(step, last_tokens, &scores);
    CHECK_EQ(scores.size(), rows * vocab_size);
    for (size_t b = 0; b < rows; ++b) {
      float* row = scores.data() + b * vocab_size;
      if (pad >= 0 && static_cast<size_t>(pad) < vocab_size) {
        row[pad] = kNegativeInfinity;
      }
      if (step == 0) {
        row[eos] = kNegativeInfinity;
      }
      // With all but eos masked, a live sequence can only finish here, which bounds the loop.
      if (step == kXlitLastStep) {
        for (size_t t = 0; t < vocab_size; ++t) {
          if (t != static_cast<size_t>(eos)) {
            row[t] = kNegativeInfinity;
          }
        }
      }
      for (size_t t = 0; t < vocab_size; ++t) {
        row[t] += live[b].score;
        // Keeps the ordering strict for weights extreme enough to overflow.
        if (std::isnan(row[t])) {
          row[t] = kNegativeInfinity;
        }
      }
    }

    // Higher score first; between equal scores the smaller entry number.
    const size_t examined = std::min(kXlitEntriesPerStep, scores.size());
    order.resize(scores.size());
    // Refilled every step because the previous partial sort left the indices shuffled.
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + examined, order.end(),
                      [&](size_t a, size_t b) {
                        return scores[a] > scores[b] ||
                               (scores[a] == scores[b] && a < b);
                      });

    for (size_t i = 0; i < std::min(kXlitBeamWidth, examined); ++i) {
      const size_t entry = order[i];
      // Entries number the rows end to end: with 10 tokens, entry 23 is token 3 of hypothesis 2.
      const size_t token = entry % vocab_size;
      if (token == static_cast<size_t>(eos) &&
          scores[entry] != kNegativeInfinity &&
          finished.size() < kXlitFinishedWanted) {
        // The divisor counts eos: at step 1 a sum of -1.5 covers two tokens and becomes -0.75.
        finished.push_back({live[entry / vocab_size].tokens,
                            scores[entry] / static_cast<float>(step + 1)});
      }
    }

    std::vector<XlitHypothesis> next;
    std::vector<size_t> parents;
    std::vector<int32_t> next_tokens;
    // At most four rows hold one eos each, so eight entries leave at least four others to fill the
    // beam.
    for (size_t i = 0; i < examined && next.size() < kXlitBeamWidth; ++i) {
      const size_t entry = order[i];
      const size_t parent = entry / vocab_size;
      const int32_t token = static_cast<int32_t>(entry % vocab_size);
      if (token == eos) {
        continue;
      }
      // Copied, not moved, since several extensions may share one parent.
      XlitHypothesis extended{live[parent].tokens, scores[entry]};
      extended.tokens.push_back(token);
      next.push_back(std::move(extended));
      parents.push_back(parent);
      next_tokens.push_back(token);
    }

    if (step == kXlitLastStep || finished.size() == kXlitFinishedWanted ||
        next.empty()) {
      break;
    }
    source.Reorder(parents);
    live = std::move(next);
    last_tokens = std::move(next_tokens);
  }

  std::stable_sort(finished.begin(), finished.end(),
                   [](const XlitHypothesis& a, const XlitHypothesis& b) {
                     return a.score > b.score;
                   });
  return finished;
}
