/*
 * Checks the front end against a slow double-precision reference, then its frame counts, constant
 * input, table sizes and engine.json rules. The reference and the front end load the same fixture
 * tables, so a mismatch points to the arithmetic or the indexing rather than the data. Tests of
 * absent or malformed files build a temporary model directory per case and open a new reader on it
 * once the files are in place.
 */
#include "components/welm_captions/log_mel_front_end.h"

#include <cmath>
#include <numbers>
#include <random>

#include "base/files/file_util.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedModelsDir;

// The reader dies on return; the front end outlives it because Create copied the tables and the
// settings.
std::unique_ptr<LogMelFrontEnd> FixtureFrontEnd(const EngineConfig& config) {
  ModelPackReader reader(test::FixtureModelsDir());
  return LogMelFrontEnd::Create(reader, config);
}

// A plain double-precision rendering of the features, with a direct DFT.
std::vector<double> ReferenceFeatures(const std::vector<float>& x,
                                      const EngineConfig& config,
                                      int* valid) {
  const std::vector<float> window =
      test::ReadFloats(test::FixtureModelsDir().Append("window.f32"));
  const std::vector<float> bank =
      test::ReadFloats(test::FixtureModelsDir().Append("mel_fb.f32"));
  const int64_t n = x.size();
  // Hop, padding and sizes are written as literals here, so changing a constant in the front end
  // shows up as a mismatch.
  const int64_t t_count = n / 160 + 1;
  const int64_t v =
      config.valid_frames_rule == 1 ? (n >= 160 ? n / 160 : 1) : n / 160 + 1;
  *valid = static_cast<int>(v);
  std::vector<double> y(n);
  for (int64_t k = 0; k < n; ++k) {
    y[k] = k == 0 ? x[0] : x[k] - 0.97 * x[k - 1];
  }
  // Maps a padded index to its sample on demand instead of building the padded array. With n =
  // 1000, index 0 reads y[256] and index 1256 reads y[998]; with n = 200, index 0 has no sample to
  // mirror and gives 0.
  auto padded = [&](int64_t i) -> double {
    int64_t source = i - 256;
    if (config.padding == 0) {
      if (i < 256) {
        source = 256 - i;
      } else if (i >= n + 256) {
        source = 2 * n + 254 - i;
      }
    }
    return source >= 0 && source < n ? y[source] : 0.0;
  };
  std::vector<double> features(80 * t_count);
  for (int64_t t = 0; t < t_count; ++t) {
    double frame[512];
    for (int i = 0; i < 512; ++i) {
      // The 400 window values sit at 56 to 455 of the frame, the same centring that Create
      // applies.
      const double w = i >= 56 && i < 456 ? window[i - 56] : 0.0;
      frame[i] = padded(160 * t + i) * w;
    }
    double power[257];
    // Evaluates the DFT sum directly, with 512 terms for each of 257 bins, so it shares neither
    // PFFFT nor its packed output layout. The cost is why the variants use short inputs.
    for (int k = 0; k <= 256; ++k) {
      double re = 0;
      double im = 0;
      for (int i = 0; i < 512; ++i) {
        re += frame[i] * std::cos(2 * std::numbers::pi * k * i / 512);
        im -= frame[i] * std::sin(2 * std::numbers::pi * k * i / 512);
      }
      power[k] = re * re + im * im;
    }
    for (int b = 0; b < 80; ++b) {
      double energy = 0;
      for (int k = 0; k <= 256; ++k) {
        // The bank is stored by bin, with 80 band weights in each row.
        energy += power[k] * bank[k * 80 + b];
      }
      // 2^-24 is the front end's kLogFloor; the same value bounds the variance below.
      features[b * t_count + t] = std::log(energy + std::pow(2.0, -24));
    }
  }
  for (int b = 0; b < 80; ++b) {
    double* band = &features[b * t_count];
    double mean = 0;
    for (int64_t t = 0; t < v; ++t) {
      mean += band[t] / v;
    }
    double variance = 0;
    for (int64_t t = 0; t < v; ++t) {
      variance += (band[t] - mean) * (band[t] - mean);
    }
    // The divisor is at least 1, so a single valid frame gives variance 0, which the floor then
    // raises.
    variance =
        std::max(variance / std::max<int64_t>(v - 1, 1), std::pow(2.0, -24));
    // Overwriting in place is possible because the mean and variance are already final.
    for (int64_t t = 0; t < t_count; ++t) {
      band[t] = t < v ? (band[t] - mean) / (std::sqrt(variance) + 1e-5) : 0.0;
    }
  }
  return features;
}

// The rule and padding use EngineConfig's codes: rule 1 is "n/hop", padding 1 is constant.
struct VariantCase {
  int32_t rule;
  int32_t padding;
  int64_t samples;
};

class LogMelFrontEndVariantTest : public testing::TestWithParam<VariantCase> {};

// Both paddings and both valid-frame rules against the reference, including
// inputs shorter than the padding (where reflection runs out of samples).
TEST_P(LogMelFrontEndVariantTest, MatchesReference) {
  const VariantCase& c = GetParam();
  // The blank index plays no part in Compute; 256 is just the default.
  EngineConfig config{c.rule, c.padding, 256};
  std::unique_ptr<LogMelFrontEnd> front_end = FixtureFrontEnd(config);
  ASSERT_NE(front_end, nullptr);
  // A fixed seed keeps the input repeatable from run to run. Another standard library may draw
  // different noise, which does no harm because both computations get the same x.
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  std::vector<float> x(c.samples);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = noise(random) + 0.3f * std::sin(0.05f * i);
  }
  int32_t frames = 0;
  int32_t valid = 0;
  std::vector<float> features =
      front_end->Compute(x.data(), x.size(), &frames, &valid);
  int expected_valid = 0;
  std::vector<double> expected = ReferenceFeatures(x, config, &expected_valid);
  // These checks must stop the test on failure: the loop below indexes expected by the size of
  // features and divides by frames.
  ASSERT_EQ(frames, c.samples / 160 + 1);
  ASSERT_EQ(valid, expected_valid);
  ASSERT_EQ(features.size(), expected.size());
  for (size_t i = 0; i < features.size(); ++i) {
    // The tolerance absorbs the gap between float and double arithmetic, including the front end's
    // float pre-emphasis factor and logarithm.
    ASSERT_NEAR(features[i], expected[i], 2e-3) << "value " << i;
    // Features are laid out as b * T + t, so the remainder by T recovers the frame. Frames past
    // the valid ones must be exactly 0, not merely close.
    if (static_cast<int>(i % frames) >= valid) {
      ASSERT_EQ(features[i], 0.0f);
    }
  }
}

// 1000 samples give 7 frames, of which rule 1 keeps 6. The 200 and 170 sample cases are too short
// to fill the 256 reflected samples. 170 under rule 1 has 2 frames but 1 valid, which exercises
// the variance divisor of 1.
INSTANTIATE_TEST_SUITE_P(Variants,
                         LogMelFrontEndVariantTest,
                         testing::Values(VariantCase{0, 0, 1000},
                                         VariantCase{1, 0, 1000},
                                         VariantCase{0, 1, 1000},
                                         VariantCase{1, 1, 1600},
                                         VariantCase{0, 0, 200},
                                         VariantCase{1, 0, 170}));

// The lengths straddle one hop: 159 samples give 1 frame and 160 give 2. Rule 1 drops the extra
// frame but never goes below 1 valid, even for empty input.
TEST(LogMelFrontEndTest, FrameCounts) {
  struct Case {
    int64_t n;
    int32_t rule;
    int32_t frames;
    int32_t valid;
  } cases[] = {{0, 0, 1, 1},         {0, 1, 1, 1},        {159, 0, 1, 1},
               {159, 1, 1, 1},       {160, 0, 2, 2},      {160, 1, 2, 1},
               {16000, 0, 101, 101}, {16000, 1, 101, 100}};
  for (const Case& c : cases) {
    std::unique_ptr<LogMelFrontEnd> front_end =
        FixtureFrontEnd({c.rule, 0, 256});
    ASSERT_NE(front_end, nullptr);
    std::vector<float> x(c.n, 0.1f);
    int32_t frames = 0;
    int32_t valid = 0;
    std::vector<float> features =
        front_end->Compute(x.data(), c.n, &frames, &valid);
    EXPECT_EQ(frames, c.frames) << c.n << " rule " << c.rule;
    EXPECT_EQ(valid, c.valid) << c.n << " rule " << c.rule;
    EXPECT_EQ(features.size(), 80u * c.frames);
  }
}

// Silence and empty input give identical values in each band, which the
// variance floor turns into zeros instead of infinities.
TEST(LogMelFrontEndTest, ConstantBandsBecomeZero) {
  std::unique_ptr<LogMelFrontEnd> front_end = FixtureFrontEnd({});
  ASSERT_NE(front_end, nullptr);
  // Empty input gives one frame and 1600 samples give 11, so both a lone valid frame and a run of
  // equal ones are covered.
  for (int64_t n : {0, 1600}) {
    std::vector<float> x(n, 0.0f);
    int32_t frames = 0;
    int32_t valid = 0;
    for (float value : front_end->Compute(x.data(), n, &frames, &valid)) {
      ASSERT_EQ(value, 0.0f) << n;
    }
  }
}

// The wrong sizes are whole numbers of floats: 1596 bytes is one float short of the window and
// 82244 is one float more than the filter bank. This shows that both too little and too much data
// are refused.
TEST(LogMelFrontEndTest, TablesMustBeComplete) {
  struct Case {
    const char* name;
    size_t bytes;  // 0: absent.
  } cases[] = {{"window.f32", 0},
               {"window.f32", 1596},
               {"mel_fb.f32", 0},
               {"mel_fb.f32", 82244}};
  for (const Case& c : cases) {
    ScopedModelsDir dir;
    // Starts from a complete pair and spoils one table, so a null result can be put down to that
    // table.
    dir.CopyFrom({"window.f32", "mel_fb.f32"});
    base::DeleteFile(dir.Join(c.name));
    if (c.bytes) {
      dir.Write(c.name, std::string(c.bytes, '\0'));
    }
    ModelPackReader reader(dir.path());
    EXPECT_EQ(LogMelFrontEnd::Create(reader, {}), nullptr)
        << c.name << " " << c.bytes;
  }
}

TEST(ReadEngineConfigTest, Settings) {
  // The expected config is compared only when valid is true, so refused inputs leave it empty.
  // Note the uneven strictness: a number for "valid_frames" or a null "pad" keeps the default,
  // whereas a "blank" that is not a non-negative 32-bit integer is refused. 5000 passes, as no
  // upper limit tied to a token list applies.
  struct Case {
    const char* json;  // Null: no file.
    bool valid;
    EngineConfig config;
  } cases[] = {
      {nullptr, true, {0, 0, 256}},
      {R"({})", true, {0, 0, 256}},
      {R"({"valid_frames": "n/hop"})", true, {1, 0, 256}},
      {R"({"valid_frames": "n/hop+1", "pad": "constant", "blank": 0})",
       true,
       {0, 1, 0}},
      {R"({"valid_frames": 3, "pad": null})", true, {0, 0, 256}},
      {R"({"blank": 5000})", true, {0, 0, 5000}},
      {R"({"pad": "reflect"})", true, {0, 0, 256}},
      {R"({"pad": "zeros"})", false, {}},
      {R"({"valid_frames": "n"})", false, {}},
      {R"({"blank": -1})", false, {}},
      {R"({"blank": 1.5})", false, {}},
      {R"({"blank": "3"})", false, {}},
      {R"({"blank": 4294967296})", false, {}},
      {R"([])", false, {}},
      {R"({"blank": 3,})", false, {}},
      {"{/* comment */}", false, {}},
      {"{", false, {}},
  };
  for (const Case& c : cases) {
    ScopedModelsDir dir;
    if (c.json) {
      dir.Write("engine.json", c.json);
    }
    ModelPackReader reader(dir.path());
    std::optional<EngineConfig> config = ReadEngineConfig(reader);
    ASSERT_EQ(config.has_value(), c.valid) << (c.json ? c.json : "absent");
    if (config) {
      EXPECT_EQ(config->valid_frames_rule, c.config.valid_frames_rule)
          << c.json;
      EXPECT_EQ(config->padding, c.config.padding) << c.json;
      EXPECT_EQ(config->blank, c.config.blank) << c.json;
    }
  }
}

TEST(ReadEngineConfigTest, NestingIsBounded) {
  // The outer object counts as one level and the arrays supply depth - 1 more, so 199 and 201 fall
  // on either side of the reader's limit of 200.
  for (int depth : {199, 201}) {
    ScopedModelsDir dir;
    dir.Write("engine.json", R"({"x": )" + std::string(depth - 1, '[') +
                                 std::string(depth - 1, ']') + "}");
    ModelPackReader reader(dir.path());
    EXPECT_EQ(ReadEngineConfig(reader).has_value(), depth <= 200) << depth;
  }
}

}  // namespace
}  // namespace welm_captions
