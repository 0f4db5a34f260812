/*
 * Checks what a capture records, from the test's own thread and from others, and that a later
 * capture starts empty.
 */
#include "base/test/scoped_log_capture.h"

#include <thread>

#include "gtest/gtest.h"

namespace base::test {
namespace {

TEST(ScopedLogCaptureTest, RecordsSeverityAndText) {
  ScopedLogCapture log;
  LOG(WARNING) << "first " << 1;
  LOG(ERROR) << "second";
  EXPECT_TRUE(log.Contains("first 1"));
  EXPECT_TRUE(log.Contains(logging::LOGGING_ERROR, "second"));
  // "first" was logged, but as a warning, so the severity filter must reject it.
  EXPECT_FALSE(log.Contains(logging::LOGGING_ERROR, "first"));
  EXPECT_EQ((std::vector<std::string>{"first 1", "second"}), log.Messages());
  log.Clear();
  EXPECT_TRUE(log.Messages().empty());
}

TEST(ScopedLogCaptureTest, CapturesFromOtherThreadsAndStopsWhenGone) {
  {
    ScopedLogCapture log;
    std::thread a([] { LOG(WARNING) << "from a"; });
    std::thread b([] { LOG(WARNING) << "from b"; });
    a.join();
    b.join();
    // The threads may log in either order, so the checks don't depend on which entry comes first.
    EXPECT_EQ(2u, log.Count("from "));
    const std::vector<ScopedLogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_NE(entries[0].thread, entries[1].thread);
    EXPECT_NE(entries[0].thread, PlatformThread::CurrentId());
  }
  // Can only be constructed because the inner scope has already destroyed the first capture.
  ScopedLogCapture later;
  EXPECT_TRUE(later.Messages().empty());
}

}  // namespace
}  // namespace base::test
