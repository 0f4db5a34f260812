// Test support: one-line helpers to lay out and inspect files under a test's
// temporary directory.
#ifndef BASE_TEST_TEST_FILE_UTIL_H_
#define BASE_TEST_TEST_FILE_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace base::test {

// Writes |contents| to |dir|/|relative_path|, creating directories on the way;
// fails the current test when that is not possible. Returns the full path.
FilePath WriteTestFile(const FilePath& dir,
                       std::string_view relative_path,
                       std::string_view contents);

// The whole file, or "" (failing the current test) when it cannot be read.
std::string ReadTestFile(const FilePath& path);

// Every file and directory below |dir|, relative to it, sorted; hidden entries
// included.
std::vector<std::string> ListFilesRecursively(const FilePath& dir);

}  // namespace base::test

#endif  // BASE_TEST_TEST_FILE_UTIL_H_
