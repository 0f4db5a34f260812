/*
 * Reads, writes, creates, moves and deletes files and directories by path through POSIX calls. The
 * readers end in ReadFileToStringWithMaxSize() and the writers in WriteWithFlags(), while
 * emptiness checks and recursive deletion walk the tree with FileEnumerator. Failures come back as
 * false, an empty path or nullopt, and only CreateDirectoryAndGetError() passes on a cause.
 * Nothing is cached between calls, so an answer from a query such as PathExists() may be out of
 * date by the time it is used.
 */
#include "base/files/file_util.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <limits>

#include "base/files/file_enumerator.h"
#include "base/logging.h"

namespace base {
namespace {

// One write may take fewer bytes than asked, so the loop moves on by what was taken. An
// interrupted call is repeated, and a result of 0 with bytes left counts as failure, as retrying
// could loop forever. Empty input succeeds without a write.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteWithFlags(const FilePath& filename,
                    span<const uint8_t> data,
                    int flags) {
  int fd;
  do {
    fd = open(filename.value().c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC,
              0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return false;
  }
  const bool ok = WriteAll(fd, data.data(), data.size());
  // close() stands first so that it runs even after a failed write. Its result counts because some
  // file systems report write errors only then.
  return close(fd) == 0 && ok;
}

timespec ToTimespec(const Time& time) {
  const int64_t micros = (time - Time::UnixEpoch()).InMicroseconds();
  timespec ts;
  ts.tv_sec = static_cast<time_t>(micros / 1'000'000);
  ts.tv_nsec = static_cast<long>(micros % 1'000'000) * 1000;
  // Division rounds toward zero, so times before the epoch leave a negative remainder, which
  // utimensat() rejects. For -1,500,000 microseconds, -1 s and -500,000,000 ns become -2 s and
  // 500,000,000 ns.
  if (ts.tv_nsec < 0) {
    ts.tv_sec -= 1;
    ts.tv_nsec += 1'000'000'000;
  }
  return ts;
}

}  // namespace

bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size) {
  if (contents) {
    contents->clear();
  }
  // A path with a ".." component is refused before anything is opened, and |contents| has already
  // been cleared.
  if (path.ReferencesParent()) {
    return false;
  }
  FILE* file = fopen(path.value().c_str(), "rbe");
  if (!file) {
    return false;
  }
  std::string buffer;
  bool read_ok = true;
  bool too_large = false;
  char chunk[1 << 16];
  while (true) {
    const size_t want = sizeof(chunk);
    const size_t n = fread(chunk, 1, want, file);
    if (n > 0) {
      // |buffer| never grows past |max_size|, so this cannot wrap. With a limit of 10 and a
      // 12-byte file, 10 bytes are kept and the call returns false; a file of exactly 10 bytes
      // passes.
      const size_t room = max_size - buffer.size();
      if (n > room) {
        buffer.append(chunk, room);
        too_large = true;
        break;
      }
      buffer.append(chunk, n);
    }
    // A short count means either end of file or an error, and ferror() tells them apart.
    if (n < want) {
      read_ok = !ferror(file);
      break;
    }
  }
  fclose(file);
  // Filled on failure too: after a read error or an oversized file the caller holds the part read
  // so far, so the return value must be checked.
  if (contents) {
    *contents = std::move(buffer);
  }
  return read_ok && !too_large;
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  return ReadFileToStringWithMaxSize(path, contents,
                                     std::numeric_limits<size_t>::max());
}

std::optional<std::vector<uint8_t>> ReadFileToBytes(const FilePath& path) {
  std::string contents;
  if (!ReadFileToString(path, &contents)) {
    return std::nullopt;
  }
  return std::vector<uint8_t>(contents.begin(), contents.end());
}

bool WriteFile(const FilePath& filename, span<const uint8_t> data) {
  // The old content is gone as soon as the file is opened, so a failed write does not leave it in
  // place.
  return WriteWithFlags(filename, data, O_TRUNC);
}

bool WriteFile(const FilePath& filename, std::string_view data) {
  return WriteFile(filename, as_byte_span(data));
}

bool AppendToFile(const FilePath& filename, std::string_view data) {
  return WriteWithFlags(filename, as_byte_span(data), O_APPEND);
}

bool PathExists(const FilePath& path) {
  // access() follows links, so a dangling link counts as absent.
  return access(path.value().c_str(), F_OK) == 0;
}

bool DirectoryExists(const FilePath& path) {
  struct stat st;
  return stat(path.value().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsWritable(const FilePath& path) {
  return access(path.value().c_str(), W_OK) == 0;
}

bool IsDirectoryEmpty(const FilePath& dir_path) {
  FileEnumerator files(dir_path, false,
                       FileEnumerator::FILES | FileEnumerator::DIRECTORIES |
                           FileEnumerator::SHOW_SYM_LINKS);
  return files.Next().empty();
}

bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error) {
  std::vector<FilePath> missing;
  // Climbs to the nearest existing directory, noting the missing ones deepest first. With only
  // "/a" present, "/a/b/c" gives "/a/b/c" then "/a/b"; they are made in reverse because mkdir()
  // needs the parent.
  for (FilePath path = full_path; !DirectoryExists(path);
       path = path.DirName()) {
    missing.push_back(path);
    // "/" and "." are their own DirName(), so without this stop the climb would never end.
    if (path.DirName() == path) {
      break;
    }
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->value().c_str(), 0700) == 0) {
      continue;
    }
    // Saved at once, since the check below makes a system call that can overwrite errno.
    const int saved_errno = errno;
    // Another writer may have made it meanwhile.
    if (!DirectoryExists(*it)) {
      if (error) {
        *error = File::OSErrorToFileError(saved_errno);
      }
      return false;
    }
  }
  if (error) {
    *error = File::FILE_OK;
  }
  return true;
}

bool CreateDirectory(const FilePath& full_path) {
  return CreateDirectoryAndGetError(full_path, nullptr);
}

bool DeleteFile(const FilePath& path) {
  struct stat st;
  if (lstat(path.value().c_str(), &st) != 0) {
    // A path that is already gone counts as deleted. ENOTDIR means a parent part is not a
    // directory, so nothing can exist there.
    return errno == ENOENT || errno == ENOTDIR;
  }
  if (S_ISDIR(st.st_mode)) {
    // rmdir() removes only an empty directory; use DeletePathRecursively() for a full one.
    return rmdir(path.value().c_str()) == 0;
  }
  return unlink(path.value().c_str()) == 0;
}

bool DeletePathRecursively(const FilePath& path) {
  struct stat st;
  if (lstat(path.value().c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR;
  }
  if (!S_ISDIR(st.st_mode)) {
    return unlink(path.value().c_str()) == 0;
  }
  bool ok = true;
  // Children before parents: collect everything first, then delete deepest
  // first.
  std::vector<FilePath> directories;
  // SHOW_SYM_LINKS makes a link get unlinked itself. Without it, a link to a directory would be
  // walked and the contents of its target deleted.
  FileEnumerator entries(path, true,
                         FileEnumerator::FILES | FileEnumerator::DIRECTORIES |
                             FileEnumerator::SHOW_SYM_LINKS);
  for (FilePath entry = entries.Next(); !entry.empty();
       entry = entries.Next()) {
    if (entries.GetInfo().IsDirectory()) {
      directories.push_back(entry);
    } else if (unlink(entry.value().c_str()) != 0 && errno != ENOENT) {
      ok = false;
    }
  }
  // The walk lists a directory before those inside it, so going backwards removes "a/b" before
  // "a". They also have to outlast the walk, which still opens them.
  for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
    if (rmdir(it->value().c_str()) != 0 && errno != ENOENT) {
      ok = false;
    }
  }
  return rmdir(path.value().c_str()) == 0 && ok;
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  if (rename(from_path.value().c_str(), to_path.value().c_str()) == 0) {
    return true;
  }
  // errno is tested first, before DirectoryExists() can change it. Only a move across file systems
  // falls back to copying, never for a directory, and the source is deleted only after the copy
  // succeeds.
  if (errno != EXDEV || DirectoryExists(from_path)) {
    return false;
  }
  return CopyFile(from_path, to_path) && DeleteFile(from_path);
}

bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  File in(from_path, File::FLAG_OPEN | File::FLAG_READ);
  if (!in.IsValid()) {
    return false;
  }
  struct stat st;
  // Must come before the target is opened, because FLAG_CREATE_ALWAYS truncates an existing file.
  if (fstat(in.GetPlatformFile(), &st) != 0 || S_ISDIR(st.st_mode)) {
    return false;
  }
  File out(to_path, File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE);
  if (!out.IsValid()) {
    return false;
  }
  char buffer[1 << 16];
  while (true) {
    const int n = in.ReadAtCurrentPos(buffer, sizeof(buffer));
    if (n < 0) {
      return false;
    }
    if (n == 0) {
      return true;
    }
    if (out.WriteAtCurrentPos(buffer, n) != n) {
      return false;
    }
  }
}

bool GetFileSize(const FilePath& file_path, int64_t* file_size) {
  File::Info info;
  if (!GetFileInfo(file_path, &info)) {
    return false;
  }
  *file_size = info.size;
  return true;
}

bool GetFileInfo(const FilePath& file_path, File::Info* info) {
  struct stat st;
  if (stat(file_path.value().c_str(), &st) != 0) {
    return false;
  }
  internal::FillInfoFromStat(st, info);
  return true;
}

bool TouchFile(const FilePath& path,
               const Time& last_accessed,
               const Time& last_modified) {
  // utimensat() expects the access time first and the modification time second.
  const timespec times[2] = {ToTimespec(last_accessed),
                             ToTimespec(last_modified)};
  return utimensat(AT_FDCWD, path.value().c_str(), times, 0) == 0;
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  std::string templ = dir.Append(".welm.XXXXXX").value();
  // Replaces the X characters in place, hence the writable buffer, and creates the file, which
  // reserves the name. The empty file stays behind for the caller to use and delete.
  const int fd = mkostemp(templ.data(), O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  close(fd);
  *temp_file = FilePath(templ);
  return true;
}

bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             std::string_view prefix,
                             FilePath* new_dir) {
  std::string templ = base_dir.Append(std::string(prefix) + "XXXXXX").value();
  if (!mkdtemp(templ.data())) {
    return false;
  }
  *new_dir = FilePath(templ);
  return true;
}

bool CreateNewTempDirectory(std::string_view prefix, FilePath* new_temp_path) {
  FilePath tmp;
  return GetTempDir(&tmp) &&
         CreateTemporaryDirInDir(tmp, prefix.empty() ? "welm." : prefix,
                                 new_temp_path);
}

bool GetTempDir(FilePath* path) {
  // Unset and empty are treated alike; the directory is not checked for existence.
  const char* tmp = getenv("TMPDIR");
  *path = FilePath(tmp && *tmp ? tmp : "/tmp");
  return true;
}

FilePath GetHomeDir() {
  // Tries HOME, then the user database, then the temporary directory, so the result is not empty.
  if (const char* home = getenv("HOME"); home && *home) {
    return FilePath(home);
  }
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    return FilePath(pw->pw_dir);
  }
  FilePath tmp;
  GetTempDir(&tmp);
  return tmp;
}

bool GetCurrentDirectory(FilePath* path) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof(buffer))) {
    return false;
  }
  *path = FilePath(buffer);
  return true;
}

FilePath MakeAbsoluteFilePath(const FilePath& input) {
  char buffer[PATH_MAX];
  // realpath() resolves links and ".." on disk, so a path that does not exist gives an empty
  // result.
  if (!realpath(input.value().c_str(), buffer)) {
    return FilePath();
  }
  return FilePath(buffer);
}

}  // namespace base
