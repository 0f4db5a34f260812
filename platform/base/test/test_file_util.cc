/*
 * Lays out and reads back file trees for tests, reporting I/O failures through EXPECT_TRUE, so
 * each helper still returns and the test carries on.
 */
#include "base/test/test_file_util.h"

#include <algorithm>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "gtest/gtest.h"

namespace base::test {

FilePath WriteTestFile(const FilePath& dir,
                       std::string_view relative_path,
                       std::string_view contents) {
  const FilePath path = dir.Append(relative_path);
  EXPECT_TRUE(CreateDirectory(path.DirName())) << path;
  EXPECT_TRUE(WriteFile(path, contents)) << path;
  return path;
}

std::string ReadTestFile(const FilePath& path) {
  std::string contents;
  EXPECT_TRUE(ReadFileToString(path, &contents)) << path;
  return contents;
}

std::vector<std::string> ListFilesRecursively(const FilePath& dir) {
  std::vector<std::string> names;
  FileEnumerator entries(dir, true,
                         FileEnumerator::FILES | FileEnumerator::DIRECTORIES |
                             FileEnumerator::SHOW_SYM_LINKS);
  for (FilePath entry = entries.Next(); !entry.empty();
       entry = entries.Next()) {
    FilePath relative;
    // Strips the |dir| prefix, so "/tmp/t/a/b.txt" under "/tmp/t" is listed as "a/b.txt".
    if (dir.AppendRelativePath(entry, &relative)) {
      names.push_back(relative.value());
    }
  }
  // Enumeration order depends on the file system; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace base::test
