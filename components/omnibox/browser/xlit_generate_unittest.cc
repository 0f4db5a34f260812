#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/omnibox/browser/xlit_model.h"
#include "components/omnibox/browser/xlit_test_util.h"
#include "components/omnibox/browser/xlit_unicode.h"
#include "gtest/gtest.h"

namespace {

class XlitGenerateTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> bytes =
        ReadXlitFixture("generate/indicxlit/xlit-model.bin");
    model_ = XlitModel::Parse(bytes.data(), bytes.size());
    ASSERT_TRUE(model_);
    cases_ = ReadXlitFixtureJson("generate/manifest.json")["cases"];
    ASSERT_FALSE(cases_.empty());
  }

  // The model's candidates for every case against the reference's: the same
  // texts in the same order, scores within 1e-5.
  void ExpectReferenceCandidates() const {
    for (const auto& c : cases_) {
      const std::string word = c["word"];
      const std::string language = c["language"];
      SCOPED_TRACE(language + " " + word);
      std::vector<XlitCandidate> candidates = model_->Generate(word, language);
      ASSERT_EQ(candidates.size(), c["candidates"].size());
      for (size_t i = 0; i < candidates.size(); ++i) {
        const auto& expected = c["candidates"][i];
        EXPECT_EQ(candidates[i].text,
                  XlitUTF8ToUTF16(expected["text"].get<std::string>()))
            << i;
        EXPECT_NEAR(candidates[i].score, expected["score"].get<double>(), 1e-5)
            << i;
      }
    }
  }

  std::unique_ptr<XlitModel> model_;
  nlohmann::json cases_;
};

// The source is the tag, the letters' ids and eos; the search's best four
// finished hypotheses come out best first, as the joined target symbols of
// their tokens, each with e to its score per token. The reference differs in
// every one of these if the engine does, and its candidates differ from word to
// word and between "hi" and "ta".
TEST_F(XlitGenerateTest, MatchesTheReferenceSearch) {
  ExpectReferenceCandidates();
  // Calls keep no state between them.
  ExpectReferenceCandidates();
}

// Calls at once on one model, each in buffers of its own, all give the
// reference's candidates.
TEST_F(XlitGenerateTest, CallsAtOnceOnOneModel) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 5; ++i) {
        ExpectReferenceCandidates();
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
}

}  // namespace
