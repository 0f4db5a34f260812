/*
 * Exercises the file helpers against real files, with each fixture test working inside its own
 * temporary directory. Tests build their input with the test helpers or the functions under test,
 * then check both the returned bool and the state left on disk, because many of the failure cases
 * also promise something about what remains. The enumerator, the memory mapping and the temporary
 * directory class are covered here too. The last test stands outside the fixture because it has to
 * control when the directory object dies.
 */
#include "base/files/file_util.h"

#include "base/files/file_enumerator.h"
#include "base/files/memory_mapped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/test_file_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Holds one fresh directory per test. gtest builds a new fixture object for every test, so files
// left by one test cannot reach another, and the member's destructor removes whatever a test
// leaves behind.
class FileUtilTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so dir() is not reached without a valid
  // directory.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  const FilePath& dir() const { return temp_dir_.GetPath(); }

  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, ReadAndWrite) {
  const FilePath path = dir().Append("f");
  // The length is passed explicitly because building from the bare literal would stop at the
  // embedded NUL and write 5 bytes instead of 11.
  ASSERT_TRUE(WriteFile(path, std::string_view("hello\0world", 11)));
  std::string contents;
  EXPECT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ(std::string("hello\0world", 11), contents);
  int64_t size = 0;
  EXPECT_TRUE(GetFileSize(path, &size));
  EXPECT_EQ(11, size);
  EXPECT_TRUE(AppendToFile(path, "!"));
  // Appending keeps the old bytes: 11 plus 1 gives 12.
  EXPECT_EQ(12u, test::ReadTestFile(path).size());
  EXPECT_FALSE(ReadFileToString(dir().Append("missing"), &contents));
  // Paths able to climb out of a directory are refused.
  EXPECT_FALSE(ReadFileToString(dir().Append("x/../f"), &contents));
}

TEST_F(FileUtilTest, ReadWithMaxSize) {
  const FilePath path = test::WriteTestFile(dir(), "f", "0123456789");
  std::string contents;
  // A limit equal to the size still succeeds: the file has 10 bytes, and only a larger one fails.
  EXPECT_TRUE(ReadFileToStringWithMaxSize(path, &contents, 10));
  EXPECT_EQ("0123456789", contents);
  // The read fails yet still delivers the prefix, so 4 of the 10 bytes arrive. Callers must check
  // the result and not judge by non-empty contents.
  EXPECT_FALSE(ReadFileToStringWithMaxSize(path, &contents, 4));
  EXPECT_EQ("0123", contents);
  // Zero is an ordinary limit, not a request for unlimited reading; the earlier "0123" must also
  // be gone from the string.
  EXPECT_FALSE(ReadFileToStringWithMaxSize(path, &contents, 0));
  EXPECT_EQ("", contents);
}

TEST_F(FileUtilTest, DirectoriesAndDeletion) {
  const FilePath deep = dir().Append("a/b/c");
  ASSERT_TRUE(CreateDirectory(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(CreateDirectory(deep));  // Existing is fine.
  const FilePath file = test::WriteTestFile(dir(), "a/b/file", "x");
  // A parent component that is a regular file cannot be turned into a directory, so creation
  // fails.
  EXPECT_FALSE(CreateDirectory(file.Append("sub")));
  // "a" still holds "b", and the plain delete takes only empty directories; the recursive one
  // further down removes the same tree.
  EXPECT_FALSE(DeleteFile(dir().Append("a")));  // Not empty.
  EXPECT_TRUE(DeleteFile(deep));
  EXPECT_FALSE(PathExists(deep));
  EXPECT_TRUE(DeleteFile(deep));  // Already gone.
  EXPECT_TRUE(DeletePathRecursively(dir().Append("a")));
  EXPECT_FALSE(PathExists(dir().Append("a")));
  EXPECT_TRUE(IsDirectoryEmpty(dir()));
}

TEST_F(FileUtilTest, RecursiveDeleteDoesNotFollowLinks) {
  ScopedTempDir outside;
  ASSERT_TRUE(outside.CreateUniqueTempDir());
  const FilePath kept = test::WriteTestFile(outside.GetPath(), "keep", "x");
  ASSERT_TRUE(CreateDirectory(dir().Append("d")));
  // The link sits inside the tree being deleted and points at a directory outside it. Deletion has
  // to remove the link itself; descending through it would take "keep" as well.
  ASSERT_EQ(0, symlink(outside.GetPath().value().c_str(),
                       dir().Append("d/link").value().c_str()));
  EXPECT_TRUE(DeletePathRecursively(dir().Append("d")));
  EXPECT_TRUE(PathExists(kept));
}

TEST_F(FileUtilTest, MoveAndCopy) {
  const FilePath from = test::WriteTestFile(dir(), "from", "data");
  // The target exists beforehand with other contents, so the later move has to replace it rather
  // than fail.
  const FilePath to = test::WriteTestFile(dir(), "to", "old");
  ASSERT_TRUE(CopyFile(from, dir().Append("copy")));
  EXPECT_EQ("data", test::ReadTestFile(dir().Append("copy")));
  ASSERT_TRUE(Move(from, to));
  EXPECT_FALSE(PathExists(from));
  EXPECT_EQ("data", test::ReadTestFile(to));
  EXPECT_FALSE(Move(dir().Append("missing"), to));
  // The source is a directory, and copying handles single files only.
  EXPECT_FALSE(CopyFile(dir(), dir().Append("dircopy")));
}

TEST_F(FileUtilTest, TemporaryFilesAndEnumeration) {
  FilePath temp;
  ASSERT_TRUE(CreateTemporaryFileInDir(dir(), &temp));
  EXPECT_EQ(dir(), temp.DirName());
  EXPECT_TRUE(PathExists(temp));
  // The temporary file has to go before the enumeration below, which compares the exact list of
  // files found.
  ASSERT_TRUE(DeleteFile(temp));

  test::WriteTestFile(dir(), "b.txt", "");
  test::WriteTestFile(dir(), "sub/a.txt", "");
  test::WriteTestFile(dir(), "sub/deeper/c.json", "");
  std::vector<std::string> found;
  FileEnumerator files(dir(), true, FileEnumerator::FILES);
  // An empty path marks the end of the enumeration.
  for (FilePath p = files.Next(); !p.empty(); p = files.Next()) {
    found.push_back(p.BaseName().value());
  }
  // The order matters in this comparison: the files of a directory come before those of its
  // subdirectories, so "b.txt" precedes "a.txt", and "c.json" at the deepest level is last.
  EXPECT_EQ((std::vector<std::string>{"b.txt", "a.txt", "c.json"}), found);
  // Without recursion only "sub" is reported; "sub/deeper" lies one level too low.
  FileEnumerator dirs(dir(), false, FileEnumerator::DIRECTORIES);
  EXPECT_EQ(dir().Append("sub"), dirs.Next());
  EXPECT_TRUE(dirs.GetInfo().IsDirectory());
  EXPECT_TRUE(dirs.Next().empty());
  // The pattern selects which files are reported but does not stop the descent: "sub" and "deeper"
  // do not match "*.json", yet the file below them is found.
  FileEnumerator txt(dir(), true, FileEnumerator::FILES, "*.json");
  EXPECT_EQ("c.json", txt.Next().BaseName().value());
  EXPECT_TRUE(txt.Next().empty());
}

TEST_F(FileUtilTest, TouchAndInfo) {
  const FilePath path = test::WriteTestFile(dir(), "f", "abc");
  // A fixed whole second makes the exact comparison below independent of the current time and of
  // sub-second file system precision.
  const Time when = Time::FromTimeT(1'000'000'000);
  ASSERT_TRUE(TouchFile(path, when, when));
  File::Info info;
  ASSERT_TRUE(GetFileInfo(path, &info));
  EXPECT_EQ(3, info.size);
  EXPECT_FALSE(info.is_directory);
  EXPECT_EQ(when, info.last_modified);
}

TEST_F(FileUtilTest, MemoryMappedFile) {
  const FilePath path = test::WriteTestFile(dir(), "m", "mapped bytes");
  MemoryMappedFile mapped;
  ASSERT_TRUE(mapped.Initialize(path));
  EXPECT_TRUE(mapped.IsValid());
  // The mapping carries no terminating NUL, so the string is built from pointer and length.
  EXPECT_EQ("mapped bytes",
            std::string(reinterpret_cast<const char*>(mapped.data()),
                        mapped.length()));

  MemoryMappedFile empty;
  ASSERT_TRUE(empty.Initialize(test::WriteTestFile(dir(), "e", "")));
  EXPECT_EQ(0u, empty.length());

  // Capturing starts only now, so it covers the two failing calls: a missing file and a directory.
  // Both must fail without logging.
  test::ScopedLogCapture log;
  MemoryMappedFile missing;
  EXPECT_FALSE(missing.Initialize(dir().Append("none")));
  EXPECT_FALSE(missing.IsValid());
  MemoryMappedFile directory;
  EXPECT_FALSE(directory.Initialize(dir()));
  EXPECT_TRUE(log.Messages().empty());
}

TEST(ScopedTempDirTest, DeletesEverythingOnDestruction) {
  FilePath path;
  {
    // The inner scope ends the object's life, so the check after it sees the effect of the
    // destructor on a nested tree.
    ScopedTempDir temp;
    ASSERT_TRUE(temp.CreateUniqueTempDir());
    path = temp.GetPath();
    test::WriteTestFile(path, "x/y/z", "data");
  }
  EXPECT_FALSE(PathExists(path));

  ScopedTempDir taken;
  ASSERT_TRUE(taken.CreateUniqueTempDir());
  // After Take() the object no longer owns the directory and its destructor leaves it alone, so
  // the test has to delete it by hand.
  path = taken.Take();
  EXPECT_TRUE(DirectoryExists(path));
  EXPECT_TRUE(DeletePathRecursively(path));
}

}  // namespace
}  // namespace base
