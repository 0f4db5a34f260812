#include "components/omnibox/browser/xlit_forward.h"

#include <cmath>
#include <memory>
#include <vector>

#include "components/omnibox/browser/xlit_test_util.h"
#include "gtest/gtest.h"

namespace {

std::unique_ptr<XlitModel> LoadModel(const std::string& file) {
  std::vector<uint8_t> bytes = ReadXlitFixture("forward/" + file);
  return XlitModel::Parse(bytes.data(), bytes.size());
}

// Random tiny models of several shapes (head width 1 to 16, pad id 0 and 1):
// the encoder output and every decoder step of a scripted run, with the live
// set growing, shrinking and changing parents, match the independent numpy
// reference, which recomputes each prefix from scratch.
TEST(XlitForwardTest, MatchesReference) {
  for (const auto& c : ReadXlitFixtureJson("forward/forward_manifest.json")) {
    SCOPED_TRACE(c["model"].get<std::string>());
    std::unique_ptr<XlitModel> model = LoadModel(c["model"]);
    ASSERT_TRUE(model);
    std::vector<int32_t> source = c["source"];
    XlitWorkspace workspace(*model);
    RunXlitEncoder(*model, source, workspace);
    std::vector<double> expected_states = c["encoder_output"];
    ASSERT_EQ(workspace.encoder_states().size(), expected_states.size());
    for (size_t i = 0; i < expected_states.size(); ++i) {
      EXPECT_NEAR(workspace.encoder_states()[i], expected_states[i], 1e-4) << i;
    }

    XlitDecoder decoder(*model, workspace);
    std::vector<float> log_probs;
    size_t step = 0;
    for (const auto& s : c["steps"]) {
      std::vector<size_t> parents = s["parents"];
      if (!parents.empty()) {
        decoder.Reorder(parents);
      }
      std::vector<int32_t> tokens = s["tokens"];
      decoder.Step(tokens, &log_probs);
      const size_t vocab = model->target_vocab_size();
      ASSERT_EQ(log_probs.size(), tokens.size() * vocab);
      for (size_t b = 0; b < tokens.size(); ++b) {
        std::vector<double> row = s["log_probs"][b];
        double total = 0;
        float largest = -INFINITY;
        for (size_t t = 0; t < vocab; ++t) {
          EXPECT_NEAR(log_probs[b * vocab + t], row[t], 5e-4)
              << "step " << step << " hypothesis " << b << " token " << t;
          total += std::exp(static_cast<double>(log_probs[b * vocab + t]));
          largest = std::max(largest, log_probs[b * vocab + t]);
        }
        EXPECT_NEAR(total, 1.0, 1e-5);
        EXPECT_LE(largest, 0.0f);
      }
      ++step;
    }
  }
}

class XlitBuildingBlocksTest : public testing::Test {
 protected:
  void SetUp() override {
    model_ = LoadModel("forward_1.bin");
    ASSERT_TRUE(model_);
    ASSERT_EQ(model_->d(), 8u);
  }
  std::unique_ptr<XlitModel> model_;
};

TEST_F(XlitBuildingBlocksTest, LayerNormOfEqualValuesIsTheBias) {
  const XlitNorm& norm = model_->encoder_layernorm_embedding();
  std::vector<float> in(16, 3.25f);
  std::vector<float> out(16);
  ApplyLayerNorm(*model_, norm, in, 2, out);
  std::span<const float> bias = model_->weights(norm.bias);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(out[i], bias[i % 8]);
  }
}

TEST_F(XlitBuildingBlocksTest, LinearIsInputTimesWeightTransposedPlusBias) {
  const XlitLinear& fc1 = model_->encoder_layers()[0].fc1;
  std::vector<float> in(2 * fc1.in);
  for (size_t i = 0; i < in.size(); ++i) {
    in[i] = 0.1f * static_cast<float>(i) - 0.5f;
  }
  std::vector<float> out(2 * fc1.out);
  ApplyLinear(*model_, fc1, in, 2, out);
  std::span<const uint16_t> w = model_->half_weights(fc1.weight);
  std::span<const float> b = model_->weights(fc1.bias);
  for (size_t r = 0; r < 2; ++r) {
    for (size_t o = 0; o < fc1.out; ++o) {
      double expected = b[o];
      for (size_t i = 0; i < fc1.in; ++i) {
        expected += static_cast<double>(in[r * fc1.in + i]) *
                    XlitHalfToFloat(w[o * fc1.in + i]);
      }
      EXPECT_NEAR(out[r * fc1.out + o], expected, 1e-5);
    }
  }
}

TEST_F(XlitBuildingBlocksTest, AttentionOverOneRowReturnsThatValueRow) {
  std::vector<float> query = {5, -3, 2, 9, -1, 0, 4, 7};
  std::vector<float> keys = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<float> values = {0.5f, -1, 2, 3, -4, 6, 7, 8};
  std::vector<float> out(8);
  AttendHeads(*model_, query.data(), keys.data(), values.data(), 1, 8,
              out.data());
  EXPECT_EQ(out, values);
}

TEST_F(XlitBuildingBlocksTest, StridedAttentionReadsOnlyItsOwnRows) {
  // Three hypotheses over two steps, hypothesis 1's rows at d .. 2d - 1 of each
  // step's block; the others hold huge values that would show if read.
  const size_t d = 8;
  std::vector<float> cache(2 * 3 * d, 1e6f);
  for (size_t t = 0; t < 2; ++t) {
    for (size_t j = 0; j < d; ++j) {
      cache[(t * 3 + 1) * d + j] = static_cast<float>(t + 1);
    }
  }
  std::vector<float> query(d, 0.0f);  // equal scores: the mean of the two rows
  std::vector<float> out(d);
  AttendHeads(*model_, query.data(), cache.data() + d, cache.data() + d, 2,
              3 * d, out.data());
  for (float value : out) {
    EXPECT_FLOAT_EQ(value, 1.5f);
  }
}

// A long run whose live set grows, shrinks and changes parents gives the same
// log-probabilities whether the self-attention caches start with room for one
// step and move to larger blocks as the run goes on, or have room for every
// step from the start.
TEST_F(XlitBuildingBlocksTest, GrowingCachesKeepEveryStep) {
  const std::vector<int32_t> source = {4, 5, 6, 2};
  const size_t vocab = model_->target_vocab_size();
  XlitWorkspace growing_workspace(*model_, /*first_cache_steps=*/1);
  XlitWorkspace roomy_workspace(*model_, kXlitMaxDecoderSteps);
  RunXlitEncoder(*model_, source, growing_workspace);
  RunXlitEncoder(*model_, source, roomy_workspace);
  XlitDecoder growing(*model_, growing_workspace);
  XlitDecoder roomy(*model_, roomy_workspace);
  std::vector<float> growing_probs, roomy_probs;
  size_t live = 1;
  for (size_t step = 0; step < kXlitMaxDecoderSteps; ++step) {
    std::vector<size_t> parents;
    if (step == 1) {
      parents = {0, 0, 0, 0};
    } else if (step == 40) {
      parents = {3, 1, 2};
    } else if (step == 70) {
      parents = {2, 0, 0, 1};
    }
    if (!parents.empty()) {
      growing.Reorder(parents);
      roomy.Reorder(parents);
      live = parents.size();
    }
    std::vector<int32_t> tokens(live);
    for (size_t b = 0; b < live; ++b) {
      tokens[b] = static_cast<int32_t>(4 + (step * 7 + b * 3) % (vocab - 4));
    }
    growing.Step(tokens, &growing_probs);
    roomy.Step(tokens, &roomy_probs);
    ASSERT_EQ(growing_probs, roomy_probs) << "step " << step;
  }
}

TEST(XlitGeluTest, ExactErfForm) {
  EXPECT_EQ(XlitGelu(0.0f), 0.0f);
  EXPECT_EQ(XlitGelu(20.0f), 20.0f);
  EXPECT_NEAR(XlitGelu(-1.0f), -0.158655f, 1e-6);
  EXPECT_NEAR(XlitGelu(1.0f), 0.841345f, 1e-6);
}

}  // namespace
