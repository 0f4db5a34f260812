/*
 * Checks the model parser against fixture files, then the tables and numeric helpers behind an
 * accepted model. The parameterized suite draws its rows from a JSON manifest and asks only
 * whether each file parses; the named tests parse single fixtures and compare values. The last
 * test runs the fuzz body over mutations drawn from a fixed seed, so a failure there repeats from
 * run to run.
 */
#include "components/omnibox/browser/xlit_model.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "components/omnibox/browser/xlit_model_fuzzer_body.h"
#include "components/omnibox/browser/xlit_test_util.h"
#include "gtest/gtest.h"

namespace {

struct LoaderCase {
  std::string name;
  std::string file;
  bool accept;
};

// googletest finds this overload through the argument's namespace, so a failing row shows its name
// rather than a byte dump of the struct.
void PrintTo(const LoaderCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<LoaderCase> LoaderCases() {
  std::vector<LoaderCase> cases;
  for (const auto& row : ReadXlitFixtureJson("model/manifest.json")) {
    // Any "expect" value other than "accept" counts as a refusal, so a misspelt entry silently
    // becomes a refuse row.
    cases.push_back({row["name"], row["file"], row["expect"] == "accept"});
  }
  return cases;
}

// The file bytes die on return, so the tests depend on Parse() keeping nothing that points into
// them.
std::unique_ptr<XlitModel> ParseFixture(const std::string& file) {
  std::vector<uint8_t> bytes = ReadXlitFixture("model/" + file);
  return XlitModel::Parse(bytes.data(), bytes.size());
}

// One row per bound of the model file: each damaged or edge variant is refused
// or accepted.
class XlitModelLoaderTest : public testing::TestWithParam<LoaderCase> {};

TEST_P(XlitModelLoaderTest, AcceptsOrRefuses) {
  const LoaderCase& c = GetParam();
  std::vector<uint8_t> bytes = ReadXlitFixture("model/" + c.file);
  std::unique_ptr<XlitModel> model =
      XlitModel::Parse(bytes.data(), bytes.size());
  EXPECT_EQ(model != nullptr, c.accept) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Bounds,
                         XlitModelLoaderTest,
                         testing::ValuesIn(LoaderCases()),
                         [](const testing::TestParamInfo<LoaderCase>& info) {
                           // The row name becomes part of the test name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return info.param.name;
                         });

TEST(XlitModelTest, DerivedTablesOfTheValidModel) {
  std::unique_ptr<XlitModel> model = ParseFixture("valid.bin");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->d(), 8u);
  EXPECT_EQ(model->heads(), 2u);
  // 8 / 2 heads = 4 per head, so the attention scale below is 1 / sqrt(4) = 0.5.
  EXPECT_EQ(model->head_width(), 4u);
  EXPECT_EQ(model->embed_scale(), static_cast<float>(std::sqrt(8.0)));
  EXPECT_EQ(model->attention_scale(), static_cast<float>(1.0 / std::sqrt(4.0)));
  EXPECT_EQ(model->pad(), 1);
  EXPECT_EQ(model->eos(), 2);
  EXPECT_EQ(model->unk(), 3);
  // Source symbols: 4 specials, then 'a'..'z'.
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(model->letter_table()[i], 4 + i);
  }
  // "__hi__" at 30 (its repeat at 33 loses), "____" is no tag, "__mr__" at 32.
  ASSERT_EQ(model->language_tags().size(), 2u);
  EXPECT_EQ(model->language_tags().at("hi"), 30);
  EXPECT_EQ(model->language_tags().at("mr"), 32);
  EXPECT_EQ(model->target_symbols()[4], u"\u0905");
  // The stores hold every required tensor once, in file order: the matrices
  // in the binary16 one, the vectors in the float one.
  EXPECT_TRUE(model->encoder_embed_tokens().half);
  EXPECT_EQ(model->encoder_embed_tokens().start, 0u);
  EXPECT_EQ(model->encoder_embed_tokens().count, 34u * 8u);
  EXPECT_TRUE(model->output_projection().half);
  // Ending exactly at the store's size shows that the projection is the last matrix and nothing
  // trails it.
  EXPECT_EQ(model->output_projection().start + model->output_projection().count,
            model->half_store().size());
  const XlitView& first_vector = model->encoder_layernorm_embedding().weight;
  const XlitView& last_vector = model->decoder_layer_norm().bias;
  EXPECT_FALSE(first_vector.half);
  EXPECT_EQ(first_vector.start, 0u);
  EXPECT_FALSE(last_vector.half);
  EXPECT_EQ(last_vector.start + last_vector.count, model->float_store().size());
}

TEST(XlitModelTest, SourceWithoutLetterMapsItToUnk) {
  std::unique_ptr<XlitModel> model = ParseFixture("source_without_q.bin");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->letter_table()['q' - 'a'], model->unk());
  // With 'q' missing from the source symbols, the later letters move down by one: 'r' is 4 + 17 -
  // 1 = 20.
  EXPECT_EQ(model->letter_table()['r' - 'a'], 4 + ('r' - 'a') - 1);
}

TEST(XlitModelTest, NegativeSpecialIdKeepsTheDefault) {
  std::unique_ptr<XlitModel> model =
      ParseFixture("special_pad_negative_keeps_default.bin");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->pad(), 1);
}

TEST(XlitModelTest, WidthEqualToHeadsGivesHeadWidthOne) {
  std::unique_ptr<XlitModel> model = ParseFixture("width_4_heads_4.bin");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->head_width(), 1u);
  EXPECT_EQ(model->attention_scale(), 1.0f);
}

TEST(XlitModelTest, SubnormalAndSignedZeroConvert) {
  std::unique_ptr<XlitModel> model =
      ParseFixture("weight_smallest_subnormal.bin");
  ASSERT_TRUE(model);
  // A matrix keeps the file's bits, which convert when read.
  EXPECT_EQ(XlitHalfToFloat(model->half_store()[0]), std::ldexp(1.0f, -24));
  model = ParseFixture("weight_negative_zero.bin");
  ASSERT_TRUE(model);
  // Negative zero compares equal to 0.0f, so the sign needs its own check below.
  EXPECT_EQ(XlitHalfToFloat(model->half_store()[0]), 0.0f);
  EXPECT_TRUE(std::signbit(XlitHalfToFloat(model->half_store()[0])));
}

TEST(XlitModelTest, HalfConversion) {
  // The rows include the largest finite value (0x7BFF) and both sides of the normal/subnormal
  // border (0x0400, 0x03FF). For 0x3555 the exponent field is 13 and the fraction 341, giving (1 +
  // 341/1024) * 2^(13 - 15) = 0.333251953125.
  struct {
    uint16_t half;
    float value;
  } cases[] = {
      {0x3C00, 1.0f},
      {0xC000, -2.0f},
      {0x3555, 0.333251953125f},
      {0x7BFF, 65504.0f},
      {0x0400, std::ldexp(1.0f, -14)},
      {0x03FF, std::ldexp(1023.0f, -24)},
      {0x8001, -std::ldexp(1.0f, -24)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XlitHalfToFloat(c.half), c.value) << std::hex << c.half;
  }
}

TEST(XlitModelTest, PositionTable) {
  std::vector<float> table;
  // Width 8 splits into four sine columns followed by four cosine columns, so the frequency
  // exponent is divided by 8 / 2 - 1 = 3.
  BuildPositionTable(8, 1, &table);
  ASSERT_EQ(table.size(), XlitModel::kPositionRows * 8);
  for (size_t j = 0; j < 8; ++j) {
    EXPECT_EQ(table[1 * 8 + j], 0.0f) << "pad row";
    EXPECT_EQ(table[0 * 8 + j], j < 4 ? 0.0f : 1.0f) << "row 0";
  }
  // Row 5, column 1: frequency exp(-ln 10000 / 3).
  const float step = static_cast<float>(-9.210340371976184 / 3);
  EXPECT_EQ(table[5 * 8 + 1], sinf(expf(step) * 5.0f));
  EXPECT_EQ(table[5 * 8 + 5], cosf(expf(step) * 5.0f));

  // Reusing the filled table shows that the zero row moves with the pad id and that row 1 is
  // written anew: column 4 has frequency 1, so it now holds cos(1).
  BuildPositionTable(8, 0, &table);
  for (size_t j = 0; j < 8; ++j) {
    EXPECT_EQ(table[j], 0.0f);
  }
  EXPECT_EQ(table[1 * 8 + 4], cosf(1.0f));
}

// The fuzz target's body over a bounded number of mutations of the valid model:
// never crashes, and whatever it accepts is a sound model.
TEST(XlitModelTest, FuzzBodySurvivesMutations) {
  const std::vector<uint8_t> valid = ReadXlitFixture("model/valid.bin");
  ASSERT_TRUE(XlitModelFuzzOneInput(valid.data(), valid.size()));
  std::mt19937 random(1234);
  // Bytes 8 and 9 are read as a little-endian JSON length, counted from byte 12: with 0x34 and
  // 0x01 the span ends at 12 + 308 = 320.
  const size_t header_end = 12 + (valid[8] | valid[9] << 8);
  int accepted = 0;
  for (int i = 0; i < 1500; ++i) {
    std::vector<uint8_t> bytes = valid;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // Most edits land in the fixed header and the JSON, where the parser's
      // decisions are.
      const size_t span =
          random() % 4 == 0 ? bytes.size() : std::min(header_end, bytes.size());
      // Earlier edits in the same round may have cut the file below header_end, hence the cap by
      // the current size above.
      const size_t at = random() % span;
      switch (random() % 5) {
        case 0:
          bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
          break;
        case 1:
          bytes[at] =
              static_cast<uint8_t>("{}[]\",:0123456789-.e \\"[random() % 21]);
          break;
        case 2:
          bytes.resize(at);
          break;
        case 3:
          // Removes one to eight bytes, clamped to the end: at 98 of 100 bytes, at most two go.
          bytes.erase(
              bytes.begin() + static_cast<long>(at),
              bytes.begin() + static_cast<long>(std::min(
                                  bytes.size(), at + 1 + random() % 8)));
          break;
        default:
          bytes.insert(bytes.begin() + static_cast<long>(at),
                       static_cast<uint8_t>(random()));
          break;
      }
      // A cut or erase at position 0 can leave nothing, and the next edit would then take a
      // remainder by zero.
      if (bytes.empty()) {
        break;
      }
    }
    // A refusal adds 0 and an accepted file 1; a broken invariant aborts inside the body instead
    // of being counted.
    accepted += XlitModelFuzzOneInput(bytes.data(), bytes.size());
  }
  // Some mutations (tensor data flips, whitespace) keep the file valid.
  EXPECT_GT(accepted, 0);
}

}  // namespace
