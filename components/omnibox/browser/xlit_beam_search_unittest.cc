#include "components/omnibox/browser/xlit_beam_search.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "gtest/gtest.h"

namespace {

constexpr int32_t kPad = 1;
constexpr int32_t kEos = 2;
constexpr float kNever = -1000.0f;

// Scripted decoder: the log-probabilities of each next token, looked up by the
// hypothesis's token prefix; unscripted tokens get kNever. Follows the search's
// reordering to know each live hypothesis's prefix, and checks the last tokens
// it is given against it.
class ScriptedSteps : public XlitStepSource {
 public:
  ScriptedSteps(size_t vocab,
                std::map<std::vector<int32_t>, std::map<int32_t, float>> table)
      : vocab_(vocab), table_(std::move(table)), prefixes_(1) {}

  void Step(size_t step,
            std::span<const int32_t> last_tokens,
            std::vector<float>* log_probs) override {
    EXPECT_EQ(step, steps_run);
    if (step == 0) {
      EXPECT_EQ(last_tokens.size(), 1u);
      EXPECT_EQ(last_tokens[0], kEos);
    } else {
      EXPECT_EQ(last_tokens.size(), parents_.size());
      std::vector<std::vector<int32_t>> next;
      for (size_t j = 0; j < parents_.size(); ++j) {
        next.push_back(prefixes_[parents_[j]]);
        next.back().push_back(last_tokens[j]);
      }
      prefixes_ = std::move(next);
    }
    log_probs->assign(last_tokens.size() * vocab_, kNever);
    for (size_t b = 0; b < prefixes_.size(); ++b) {
      auto row = table_.find(prefixes_[b]);
      if (row == table_.end()) {
        continue;
      }
      for (const auto& [token, value] : row->second) {
        (*log_probs)[b * vocab_ + static_cast<size_t>(token)] = value;
      }
    }
    ++steps_run;
  }

  void Reorder(std::span<const size_t> parents) override {
    parents_.assign(parents.begin(), parents.end());
  }

  size_t steps_run = 0;

 private:
  size_t vocab_;
  std::map<std::vector<int32_t>, std::map<int32_t, float>> table_;
  std::vector<std::vector<int32_t>> prefixes_;
  std::vector<size_t> parents_;
};

using Table = std::map<std::vector<int32_t>, std::map<int32_t, float>>;

std::vector<std::vector<int32_t>> Tokens(
    const std::vector<XlitHypothesis>& hypotheses) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& h : hypotheses) {
    out.push_back(h.tokens);
  }
  return out;
}

// Vocabulary 0..9 (1 pad, 2 eos); tokens 3..9 are letters.
constexpr size_t kVocab = 10;

TEST(XlitBeamSearchTest, EosCannotEndAnEmptyOutputAndPadNeverEnters) {
  // Step 0: eos and pad are the likeliest, but are masked; 3 is taken. Step 1
  // ends every prefix.
  Table table = {
      {{}, {{kEos, -0.01f}, {kPad, -0.02f}, {3, -1.0f}, {4, -2.0f}}},
      {{3}, {{kEos, -0.5f}}},
      {{4}, {{kEos, -0.5f}}},
  };
  ScriptedSteps steps(kVocab, table);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, kVocab, kPad, kEos);
  // Step 1 entries: [3]+eos -1.5, [4]+eos -2.5, then kNever rows. Only 2 finish
  // at step 1; the extension takes the best non-eos entries (all at kNever) and
  // the search continues until kNever-scored eos entries fill the remaining
  // places.
  ASSERT_GE(finished.size(), 2u);
  EXPECT_EQ(finished[0].tokens, std::vector<int32_t>({3}));
  EXPECT_FLOAT_EQ(finished[0].score, -1.5f / 2);
  EXPECT_EQ(finished[1].tokens, std::vector<int32_t>({4}));
  EXPECT_FLOAT_EQ(finished[1].score, -2.5f / 2);
  for (const auto& h : finished) {
    EXPECT_FALSE(h.tokens.empty());
    for (int32_t t : h.tokens) {
      EXPECT_NE(t, kPad);
    }
  }
}

TEST(XlitBeamSearchTest, FourEosAmongTheBestFourStopTheSearch) {
  // Step 0 keeps 3,4,5,6 (scores -0.1 .. -0.4). Step 1: every hypothesis's eos
  // is its best entry, so the best four entries are the four eos and the search
  // stops after two steps.
  Table table = {
      {{}, {{3, -0.1f}, {4, -0.2f}, {5, -0.3f}, {6, -0.4f}, {7, -3.0f}}},
      {{3}, {{kEos, -0.1f}, {7, -2.0f}}},
      {{4}, {{kEos, -0.1f}, {7, -2.0f}}},
      {{5}, {{kEos, -0.1f}, {7, -2.0f}}},
      {{6}, {{kEos, -0.1f}, {7, -2.0f}}},
  };
  ScriptedSteps steps(kVocab, table);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, kVocab, kPad, kEos);
  EXPECT_EQ(steps.steps_run, 2u);
  EXPECT_EQ(Tokens(finished),
            (std::vector<std::vector<int32_t>>{{3}, {4}, {5}, {6}}));
  EXPECT_FLOAT_EQ(finished[0].score, -0.2f / 2);
  EXPECT_FLOAT_EQ(finished[3].score, -0.5f / 2);
}

TEST(XlitBeamSearchTest, EqualScoresOrderByHypothesisThenToken) {
  // Step 0 ties tokens 5 and 3 (and 4 and 6): the smaller token id comes first,
  // so the beam is 3,5,4,6. Step 1: hypotheses 0 ([3]) and 1 ([5]) tie on their
  // eos: hypothesis 0 finishes first. Equal normalised scores keep finishing
  // order in the result.
  Table table = {
      {{}, {{5, -0.5f}, {3, -0.5f}, {6, -0.75f}, {4, -0.75f}}},
      {{3}, {{kEos, -0.5f}}},
      {{5}, {{kEos, -0.5f}}},
      {{4}, {{kEos, -0.25f}}},
      {{6}, {{kEos, -0.25f}}},
  };
  ScriptedSteps steps(kVocab, table);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, kVocab, kPad, kEos);
  EXPECT_EQ(steps.steps_run, 2u);
  // Step 1 scores: [3]:-1.0 [5]:-1.0 [4]:-1.0 [6]:-1.0 — all equal, so by
  // hypothesis index.
  EXPECT_EQ(Tokens(finished),
            (std::vector<std::vector<int32_t>>{{3}, {5}, {4}, {6}}));
}

TEST(XlitBeamSearchTest, EosRankedFifthDoesNotFinish) {
  // Step 1: the best four entries are non-eos extensions of [3]; [4]'s eos
  // (-0.9 + -0.2 = -1.1) ranks fifth, so it neither finishes nor enters the
  // beam. Step 2 finishes everything.
  Table table = {
      {{}, {{3, -0.1f}, {4, -0.9f}}},
      {{3}, {{5, -0.2f}, {6, -0.3f}, {7, -0.4f}, {8, -0.5f}}},
      {{4}, {{kEos, -0.2f}}},
      {{3, 5}, {{kEos, -0.1f}}},
      {{3, 6}, {{kEos, -0.1f}}},
      {{3, 7}, {{kEos, -0.1f}}},
      {{3, 8}, {{kEos, -0.1f}}},
  };
  ScriptedSteps steps(kVocab, table);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, kVocab, kPad, kEos);
  EXPECT_EQ(steps.steps_run, 3u);
  EXPECT_EQ(Tokens(finished), (std::vector<std::vector<int32_t>>{
                                  {3, 5}, {3, 6}, {3, 7}, {3, 8}}));
  EXPECT_FLOAT_EQ(finished[0].score, -0.4f / 3);
}

TEST(XlitBeamSearchTest, WithThreeFinishedOnlyTheBetterOfTwoEosFinishes) {
  // Step 1: [3],[4],[5] finish (their eos are the best three entries); [6]
  // continues as [6,7] alongside the extensions. Step 2: two eos among the best
  // four; only the better ([6,7]) is taken and the search stops with four.
  Table table = {
      {{}, {{3, -0.1f}, {4, -0.2f}, {5, -0.3f}, {6, -0.4f}}},
      {{3}, {{kEos, -0.1f}, {8, -3.0f}}},
      {{4}, {{kEos, -0.1f}, {8, -3.0f}}},
      {{5}, {{kEos, -0.1f}, {8, -3.0f}}},
      {{6}, {{7, -0.1f}, {9, -0.2f}}},
      {{6, 7}, {{kEos, -0.3f}}},
      {{6, 9}, {{kEos, -0.4f}}},
  };
  ScriptedSteps steps(kVocab, table);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, kVocab, kPad, kEos);
  EXPECT_EQ(steps.steps_run, 3u);
  EXPECT_EQ(Tokens(finished),
            (std::vector<std::vector<int32_t>>{{3}, {4}, {5}, {6, 7}}));
  // [6,7]: (-0.4 - 0.1 - 0.3) / 3 ranks last; [6,9]'s eos (-1.0) came second
  // and was not taken.
  EXPECT_FLOAT_EQ(finished[3].score, -0.8f / 3);
}

TEST(XlitBeamSearchTest, ResultIsSortedByNormalisedScore) {
  // Short [3] finishes first with -2.0 / 2; the longer [4,5] finishes later at
  // -1.2 / 3 and ranks above it.
  Table table = {
      {{}, {{3, -0.5f}, {4, -0.6f}}},
      {{3}, {{kEos, -1.5f}}},
      {{4}, {{5, -0.3f}}},
      {{4, 5}, {{kEos, -0.3f}}},
  };
  ScriptedSteps steps(kVocab, table);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, kVocab, kPad, kEos);
  ASSERT_GE(finished.size(), 2u);
  EXPECT_EQ(finished[0].tokens, std::vector<int32_t>({4, 5}));
  EXPECT_FLOAT_EQ(finished[0].score, -1.2f / 3);
  EXPECT_EQ(finished[1].tokens, std::vector<int32_t>({3}));
  EXPECT_FLOAT_EQ(finished[1].score, -1.0f);
}

// A decoder that never prefers eos: every hypothesis is still live at step 200,
// where only eos is left, so all four finish there with 200 tokens and eos as
// the 201st.
class NeverEnding : public XlitStepSource {
 public:
  void Step(size_t step,
            std::span<const int32_t> last_tokens,
            std::vector<float>* log_probs) override {
    log_probs->assign(last_tokens.size() * kVocab, -5.0f);
    for (size_t b = 0; b < last_tokens.size(); ++b) {
      for (int32_t t = 3; t < 7; ++t) {
        (*log_probs)[b * kVocab + static_cast<size_t>(t)] =
            -0.01f * static_cast<float>(t);
      }
    }
    steps = step + 1;
  }
  void Reorder(std::span<const size_t>) override {}
  size_t steps = 0;
};

TEST(XlitBeamSearchTest, LiveAtLastStepFinishesThere) {
  NeverEnding source;
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(source, kVocab, kPad, kEos);
  EXPECT_EQ(source.steps, kXlitLastStep + 1);
  ASSERT_EQ(finished.size(), 4u);
  for (const auto& h : finished) {
    EXPECT_EQ(h.tokens.size(), kXlitLastStep);
  }
  // The best hypothesis is all 3s: 200 × -0.03, then eos at -5, over 201
  // tokens.
  EXPECT_EQ(finished[0].tokens, std::vector<int32_t>(200, 3));
  EXPECT_NEAR(finished[0].score, (200 * -0.03f - 5.0f) / 201, 1e-4);
}

}  // namespace
