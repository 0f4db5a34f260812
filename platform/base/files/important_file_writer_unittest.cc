/*
 * Checks the atomic replacement by making individual steps fail and comparing both the target and
 * the directory listing afterwards. The delayed mode runs under mock time, where the timer fires
 * only when the test advances the clock and the posted write then still has to be run. Captured
 * log text shows which step failed, so a test cannot pass because of a different error.
 */
#include "base/files/important_file_writer.h"

#include <signal.h>
#include <sys/resource.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/task/thread_pool.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/test/test_file_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Gives each test an empty directory of its own, which is what lets the tests compare complete
// listings.
class ImportantFileWriterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  const FilePath& dir() const { return temp_dir_.GetPath(); }

  ScopedTempDir temp_dir_;
};

TEST_F(ImportantFileWriterTest, ReplacesContentsAndLeavesNoTemporaryFile) {
  const FilePath path = test::WriteTestFile(dir(), "prefs.json", "old");
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(path, "new contents"));
  EXPECT_EQ("new contents", test::ReadTestFile(path));
  // The full listing, not just the target's contents, is what reveals a leftover temporary file.
  EXPECT_EQ(std::vector<std::string>{"prefs.json"},
            test::ListFilesRecursively(dir()));
  // The target need not exist, and empty data is a valid write that yields an empty file.
  ASSERT_TRUE(WriteFileAtomically(dir().Append("fresh"), ""));
  EXPECT_EQ("", test::ReadTestFile(dir().Append("fresh")));
}

TEST_F(ImportantFileWriterTest, FailedRenameKeepsNothingBehind) {
  // A non-empty directory cannot be replaced by a file.
  test::WriteTestFile(dir(), "target/inside", "x");
  test::ScopedLogCapture log;
  EXPECT_FALSE(
      ImportantFileWriter::WriteFileAtomically(dir().Append("target"), "data"));
  EXPECT_TRUE(log.Contains(logging::LOGGING_WARNING, "Failed to write"));
  EXPECT_EQ((std::vector<std::string>{"target", "target/inside"}),
            test::ListFilesRecursively(dir()));
}

TEST_F(ImportantFileWriterTest, MissingDirectoryFails) {
  test::ScopedLogCapture log;
  // The temporary file goes into the target's directory, so a missing directory already fails at
  // the first step; the writer does not create parents.
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(
      dir().Append("no/such/file"), "data"));
  EXPECT_TRUE(log.Contains("creating the temporary file"));
}

// A write that fails part-way (here: the file size limit) must leave the old
// file whole.
TEST_F(ImportantFileWriterTest, FailedWriteKeepsOldContents) {
  const FilePath path =
      test::WriteTestFile(dir(), "state.json", "{\"old\":true}");
  rlimit old_limit;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old_limit));
  // Exceeding the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
  // write() return an error that the code can handle.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Only the soft limit is lowered, so it can be raised again afterwards. Of the 4096 bytes, the
  // first 8 fit and the next write() fails, which gives a truly partial temporary file.
  small.rlim_cur = 8;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  bool written;
  {
    test::ScopedLogCapture log;
    written =
        ImportantFileWriter::WriteFileAtomically(path, std::string(4096, 'x'));
    EXPECT_TRUE(log.Contains("writing the temporary file"));
  }
  // Limit and handler are process-wide, so both are restored before the expectations run; the
  // result is kept in a variable until then.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ("{\"old\":true}", test::ReadTestFile(path));
  EXPECT_EQ(std::vector<std::string>{"state.json"},
            test::ListFilesRecursively(dir()));
}

// Returns whatever the data field holds at the moment of the call and counts the calls, so a test
// can tell both when and how often the writer asked for data.
class CountingSerializer : public ImportantFileWriter::DataSerializer {
 public:
  std::optional<std::string> SerializeData() override {
    ++calls;
    return data;
  }

  std::string data;
  int calls = 0;
};

TEST_F(ImportantFileWriterTest, ScheduledWritesCoalesceAfterTheInterval) {
  // Declared before the writer, so it is destroyed after it and the mock clock and task runners
  // exist for the writer's whole life.
  test::TaskEnvironment task_environment(test::TaskEnvironment::TimeSource::MOCK_TIME);
  const FilePath path = dir().Append("coalesced");
  ImportantFileWriter writer(
      path, ThreadPool::CreateSequencedTaskRunner({MayBlock()}), Seconds(10));
  CountingSerializer serializer;
  serializer.data = "first";
  writer.ScheduleWrite(&serializer);
  task_environment.FastForwardBy(Seconds(5));
  serializer.data = "second";
  writer.ScheduleWrite(&serializer);
  // Now at 9 seconds, one short of the deadline set by the first call. Had the second call
  // restarted the timer, the write would be due at 15 and the checks after the next step would
  // fail.
  task_environment.FastForwardBy(Seconds(4));
  task_environment.RunUntilIdle();
  EXPECT_FALSE(PathExists(path));
  EXPECT_TRUE(writer.HasPendingWrite());

  bool written = false;
  writer.RegisterOnNextWriteCallback(
      BindOnce([](bool* out, bool success) { *out = success; }, &written));
  task_environment.FastForwardBy(Seconds(1));
  // Advancing the clock fires the timer, which only posts the write; this lets the pool finish it
  // before the file is examined.
  task_environment.RunUntilIdle();
  EXPECT_FALSE(writer.HasPendingWrite());
  EXPECT_TRUE(written);
  EXPECT_EQ(1, serializer.calls);
  // Data is requested when the write is due, not when it is scheduled, so "first" is never
  // written.
  EXPECT_EQ("second", test::ReadTestFile(path));

  serializer.data = "third";
  writer.ScheduleWrite(&serializer);
  // Flushes without advancing the clock, which also leaves nothing pending when the writer is
  // destroyed.
  writer.DoScheduledWrite();
  task_environment.RunUntilIdle();
  EXPECT_EQ("third", test::ReadTestFile(path));
}

}  // namespace
}  // namespace base
