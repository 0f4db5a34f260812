/*
 * Checks that VLOG output follows the verbosity level, using a handler that captures messages, and
 * that a failed CHECK ends the process.
 */
#include "base/logging.h"

#include <string>
#include <vector>

#include "base/check.h"
#include "gtest/gtest.h"

namespace {

TEST(LoggingTest, VlogFollowsVerbosity) {
  std::vector<std::string> seen;
  logging::SetLogMessageHandler([&](logging::LogSeverity, const std::string& m) {
    seen.push_back(m);
    return true;
  });
  logging::SetVlogLevel(0);
  VLOG(1) << "hidden";
  logging::SetVlogLevel(1);
  VLOG(1) << "shown";
  LOG(WARNING) << "warned " << 3;
  logging::SetVlogLevel(0);
  // The handler refers to the local vector, so it must be removed before the test returns.
  logging::SetLogMessageHandler(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"shown", "warned 3"}));
}

TEST(LoggingDeathTest, CheckAborts) {
  // The expected text is a regular expression, hence the escaped plus signs.
  EXPECT_DEATH(CHECK(1 + 1 == 3) << "math", "Check failed: 1 \\+ 1 == 3. math");
}

}  // namespace
