// Stand-in for the platform's file utilities: whole-file reads and writes,
// directory creation and deletion, moves, copies, temporary files. All are
// blocking calls.
#ifndef BASE_FILES_FILE_UTIL_H_
#define BASE_FILES_FILE_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"

namespace base {

// Reads the whole file; |contents| may be null to test readability. On failure
// |contents| holds what was read before the fault. Paths with a ".." component
// are refused, as on the platform.
bool ReadFileToString(const FilePath& path, std::string* contents);
// Fails, with |contents| holding the first |max_size| bytes, when the file is
// larger.
bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size);
std::optional<std::vector<uint8_t>> ReadFileToBytes(const FilePath& path);

// Creates or truncates |filename| and writes all of |data|. Not atomic: see
// ImportantFileWriter.
bool WriteFile(const FilePath& filename, span<const uint8_t> data);
bool WriteFile(const FilePath& filename, std::string_view data);
bool AppendToFile(const FilePath& filename, std::string_view data);

bool PathExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);
bool PathIsWritable(const FilePath& path);
bool IsDirectoryEmpty(const FilePath& dir_path);

// Creates the directory and any missing parents; true if it exists afterwards
// as a directory.
bool CreateDirectory(const FilePath& full_path);
bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error);

// Deletes a file, a symbolic link or an empty directory. A missing path counts
// as deleted.
bool DeleteFile(const FilePath& path);
// Deletes a path and everything below it, without following symbolic links.
bool DeletePathRecursively(const FilePath& path);

// Renames |from_path| to |to_path| (replacing a file there), copying across
// file systems.
bool Move(const FilePath& from_path, const FilePath& to_path);
// Replaces |to_path| with a copy of the file |from_path|.
bool CopyFile(const FilePath& from_path, const FilePath& to_path);

bool GetFileSize(const FilePath& file_path, int64_t* file_size);
bool GetFileInfo(const FilePath& file_path, File::Info* info);
bool TouchFile(const FilePath& path,
               const Time& last_accessed,
               const Time& last_modified);

// A new empty file (mode 0600) inside |dir|.
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// A new directory inside |base_dir| whose name starts with |prefix|.
bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             std::string_view prefix,
                             FilePath* new_dir);
bool CreateNewTempDirectory(std::string_view prefix, FilePath* new_temp_path);
// $TMPDIR or /tmp.
bool GetTempDir(FilePath* path);
// $HOME, else the password database, else the temporary directory.
FilePath GetHomeDir();
bool GetCurrentDirectory(FilePath* path);
// The canonical absolute form, symbolic links resolved; empty if the path does
// not exist.
FilePath MakeAbsoluteFilePath(const FilePath& input);

}  // namespace base

#endif  // BASE_FILES_FILE_UTIL_H_
