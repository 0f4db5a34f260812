// Stand-in for the platform's base::File: an owned POSIX file descriptor with
// positional I/O.
#ifndef BASE_FILES_FILE_H_
#define BASE_FILES_FILE_H_

#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "base/containers/span.h"
#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base {

class File {
 public:
  enum Flags : uint32_t {
    FLAG_OPEN = 1 << 0,           // Opens an existing file.
    FLAG_CREATE = 1 << 1,         // Creates a new file; fails if it exists.
    FLAG_OPEN_ALWAYS = 1 << 2,    // Opens, creating it if missing.
    FLAG_CREATE_ALWAYS = 1 << 3,  // Creates, truncating an existing file.
    FLAG_OPEN_TRUNCATED = 1 << 4,
    FLAG_READ = 1 << 5,
    FLAG_WRITE = 1 << 6,
    FLAG_APPEND = 1 << 7,
  };

  enum Error {
    FILE_OK = 0,
    FILE_ERROR_FAILED = -1,
    FILE_ERROR_IN_USE = -2,
    FILE_ERROR_EXISTS = -3,
    FILE_ERROR_NOT_FOUND = -4,
    FILE_ERROR_ACCESS_DENIED = -5,
    FILE_ERROR_TOO_MANY_OPENED = -6,
    FILE_ERROR_NO_MEMORY = -7,
    FILE_ERROR_NO_SPACE = -8,
    FILE_ERROR_NOT_A_DIRECTORY = -9,
    FILE_ERROR_INVALID_OPERATION = -10,
    FILE_ERROR_NOT_EMPTY = -12,
    FILE_ERROR_INVALID_URL = -13,
    FILE_ERROR_IO = -14,
    FILE_ERROR_MAX = -15,
  };

  struct Info {
    int64_t size = 0;
    bool is_directory = false;
    bool is_symbolic_link = false;
    Time last_modified;
    Time last_accessed;
    Time creation_time;
  };

  File();
  File(const FilePath& path, uint32_t flags);
  // Takes ownership of |fd|.
  explicit File(int fd);
  explicit File(Error error_details);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  void Initialize(const FilePath& path, uint32_t flags);
  bool IsValid() const { return fd_ >= 0; }
  Error error_details() const { return error_details_; }
  int GetPlatformFile() const { return fd_; }
  int TakePlatformFile();
  void Close();

  // These return the byte count, or -1 on error; a short read means end of
  // file.
  int Read(int64_t offset, char* data, int size);
  int ReadAtCurrentPos(char* data, int size);
  int Write(int64_t offset, const char* data, int size);
  int WriteAtCurrentPos(const char* data, int size);
  // Whole-span forms; false unless every byte moved.
  bool ReadAndCheck(int64_t offset, span<uint8_t> data);
  bool WriteAndCheck(int64_t offset, span<const uint8_t> data);

  int64_t GetLength() const;
  bool SetLength(int64_t length);
  bool Flush();
  bool GetInfo(Info* info) const;

  static Error OSErrorToFileError(int saved_errno);
  static Error GetLastFileError();
  static std::string ErrorToString(Error error);

 private:
  int fd_ = -1;
  Error error_details_ = FILE_ERROR_FAILED;
};

namespace internal {
// Shared with the path-based queries of file_util.
void FillInfoFromStat(const struct stat& st, File::Info* info);
}  // namespace internal

}  // namespace base

#endif  // BASE_FILES_FILE_H_
