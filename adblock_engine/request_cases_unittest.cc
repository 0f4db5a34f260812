// Runs the data-driven request table: each case compiles its filters and checks
// its requests.

#include <fstream>
#include <sstream>

#include "adblock_engine/engine_test_util.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace adblock_core {
namespace {

// A file that cannot be opened leaves the text empty, and the parser then returns a discarded
// value instead of throwing. The caller's is_array check turns that into a readable failure.
nlohmann::json LoadCases() {
  std::ifstream in(ADBLOCK_ENGINE_TEST_DATA_DIR "/request_cases.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
}

// Each case runs twice: with the filters' lines kept, as tools compile, and
// without, as the browser does (plain host filters then become host hashes),
// and through a serialise / restore round trip.
class RequestCases : public ::testing::TestWithParam<bool> {};

TEST_P(RequestCases, EveryRequestGetsItsExpectedDecision) {
  const bool keep_texts = GetParam();
  nlohmann::json cases = LoadCases();
  ASSERT_TRUE(cases.is_array()) << "request_cases.json is missing or not JSON";
  ASSERT_FALSE(cases.empty());
  for (const nlohmann::json& c : cases) {
    std::string feature = c.value("feature", "");
    // Fields read with at() are required and throw when absent; those read with value() have
    // defaults, such as permission 0, type "script" and method "GET".
    std::vector<std::string> filters =
        c.at("filters").get<std::vector<std::string>>();
    auto compiled =
        test::MakeEngine(filters, c.value("permission", 0), keep_texts);
    auto engine = std::make_unique<Engine>();
    // Requests run against the restored engine, not the compiled one, so anything lost in the
    // round trip shows up as a wrong decision.
    ASSERT_TRUE(engine->Deserialize(compiled->Serialize())) << feature;
    engine->UseResources(test::TestResources());
    for (const nlohmann::json& r : c.at("requests")) {
      std::string url = r.at("url");
      SCOPED_TRACE(feature + ": " + url + " (" + r.value("type", "script") +
                   ")" + (keep_texts ? "" : " without filter texts"));
      BlockerResult result =
          test::Check(*engine, url, r.value("source", ""),
                      r.value("type", "script"), r.value("method", "GET"));
      std::string expect = r.at("expect");
      // A "block" case also rules out a redirect but does not look at `important`, so an important
      // match passes too.
      if (expect == "block") {
        EXPECT_TRUE(result.matched);
        EXPECT_FALSE(result.redirect);
      } else if (expect == "redirect") {
        EXPECT_TRUE(result.matched);
        EXPECT_EQ(result.redirect.value_or("<none>"), r.value("redirect", ""));
      } else if (expect == "important") {
        EXPECT_TRUE(result.matched);
        EXPECT_TRUE(result.important);
      } else if (expect == "exception") {
        EXPECT_FALSE(result.matched);
        EXPECT_TRUE(result.has_exception);
      } else {
        // Any other word fails here, so a misspelt expectation is not mistaken for "allow".
        ASSERT_EQ(expect, "allow");
        EXPECT_FALSE(result.matched);
        EXPECT_FALSE(result.has_exception);
      }
      // Filter texts are compared only in the run that keeps them; the decision itself is checked
      // in both.
      if (keep_texts && r.contains("filter")) {
        EXPECT_EQ(result.filter, r.at("filter").get<std::string>());
      }
      if (keep_texts && r.contains("exception")) {
        EXPECT_EQ(result.exception, r.at("exception").get<std::string>());
      }
    }
  }
}

// Bool() supplies false and true, which the generator names "Dropped" and "Kept".
INSTANTIATE_TEST_SUITE_P(FilterTexts,
                         RequestCases,
                         ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Kept" : "Dropped";
                         });

}  // namespace
}  // namespace adblock_core
