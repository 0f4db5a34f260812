/*
 * Tests a TranslateAgent against a scripted page instead of a real one. The fake frame answers
 * scripts from flags that the test sets and logs most of what was run, while mock time drives the
 * agent's readiness looks and status checks. A test calls Translate, changes the flags, moves the
 * clock and then checks the error code that the result callback stored.
 */
#include "components/translate/content/renderer/translate_agent.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace translate {
namespace {

// A page whose translate library becomes ready when the test says so.
class FakeFrame : public TranslateAgent::Frame {
 public:
  // The page reports "hi" as its source language, which is what the pump shows as its source when
  // a test asks for "auto".
  std::string ExecuteScriptAndGetString(const std::string& script) override {
    scripts.push_back(script);
    return script == kSourceLangScript ? "hi" : "null";
  }
  void ExecuteScript(const std::string& script) override {
    scripts.push_back(script);
  }
  bool ExecuteScriptAndGetBool(const std::string& script) override {
    scripts.push_back(script);
    if (script == "cr.googleTranslate.libReady") {
      ++ready_looks;
      return ready;
    }
    if (script.starts_with("cr.googleTranslate.translate(")) {
      return starts;
    }
    if (script == "cr.googleTranslate.finished") {
      ++status_checks;
      return finished;
    }
    return false;
  }
  // Unlike the string, plain and bool calls, this one and the integer call leave no entry in
  // scripts.
  double ExecuteScriptAndGetDouble(const std::string& script) override {
    return 12;
  }
  int64_t ExecuteScriptAndGetInteger(const std::string& script) override {
    return error_code;
  }
  void BindPageTranslateHost(
      mojo::PendingReceiver<welm::mojom::PageTranslateHost>) override {}

  bool ready = false;
  bool starts = true;
  bool finished = false;
  int64_t error_code = 0;
  int ready_looks = 0;
  int status_checks = 0;
  std::vector<std::string> scripts;
};

class TranslateAgentTest : public ::testing::Test {
 protected:
  void Translate(const std::string& source = "hi") {
    agent_.TranslateFrame("SCRIPT", source, "en",
                          base::BindOnce([](std::optional<int>* result,
                                            int error) { *result = error; },
                                         &result_));
  }

  // Must come before agent_, whose initialiser asks for the current default task runner; the
  // environment provides it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeFrame frame_;
  TranslateAgent agent_{&frame_,
                        base::SequencedTaskRunner::GetCurrentDefault()};
  // Empty until the callback runs, so a pending translation differs from one that ended with error
  // 0.
  std::optional<int> result_;
};

TEST_F(TranslateAgentTest, LibraryNeverReadyTimesOut) {
  Translate();
  EXPECT_EQ(frame_.scripts.front(), "SCRIPT");
  // Four looks fall within 1499 ms; the fifth, at 1500 ms, is the one that gives up.
  task_environment_.FastForwardBy(base::Milliseconds(1499));
  EXPECT_EQ(frame_.ready_looks, 4);
  EXPECT_FALSE(result_);
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(frame_.ready_looks, 5);
  EXPECT_EQ(result_, kTranslationTimeoutError);
  EXPECT_FALSE(agent_.pump().running());
}

TEST_F(TranslateAgentTest, ScriptErrorEndsTheTranslation) {
  frame_.error_code = 3;
  Translate();
  EXPECT_EQ(result_, 3);
}

TEST_F(TranslateAgentTest, ReadyLibraryStartsThePumpAndPollsStatus) {
  Translate("auto");
  EXPECT_FALSE(agent_.pump().running());
  frame_.ready = true;
  task_environment_.FastForwardBy(base::Milliseconds(150));
  EXPECT_TRUE(agent_.pump().running());
  EXPECT_EQ(agent_.pump().source(), "hi");
  EXPECT_EQ(agent_.ready_time_ms(), 12);
  EXPECT_NE(std::find(frame_.scripts.begin(), frame_.scripts.end(),
                      "cr.googleTranslate.translate(\"auto\",\"en\")"),
            frame_.scripts.end());

  // Two checks in 800 ms see the page unfinished; the next 400 ms bring a check that sees it
  // finished and reports 0.
  task_environment_.FastForwardBy(base::Milliseconds(800));
  EXPECT_EQ(frame_.status_checks, 2);
  frame_.finished = true;
  task_environment_.FastForwardBy(base::Milliseconds(400));
  EXPECT_EQ(result_, 0);

  agent_.RevertTranslation();
  EXPECT_FALSE(agent_.pump().running());
  EXPECT_EQ(frame_.scripts.back(), "cr.googleTranslate.revert()");
}

// The clock is not moved here, so result 0 has to come from a status check made within the
// TranslateFrame call itself.
TEST_F(TranslateAgentTest, TranslateCallRefusedChecksStatusAtOnce) {
  frame_.ready = true;
  frame_.starts = false;
  frame_.finished = true;
  Translate();
  EXPECT_FALSE(agent_.pump().running());
  EXPECT_EQ(result_, 0);
}

}  // namespace
}  // namespace translate
