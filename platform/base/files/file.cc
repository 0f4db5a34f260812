/*
 * Wraps a POSIX file descriptor: opens it from flag bits, reads and writes with retries, and maps
 * errno to File::Error. The object owns fd_, which is -1 when nothing is open; moves and
 * TakePlatformFile() hand it over, while Close(), reopening and the destructor release it.
 * error_details_ records how opening or construction went, and reads and writes report failure
 * through their return values instead.
 */
#include "base/files/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace base {
namespace {

Time TimeFromTimespec(const struct timespec& ts) {
  // Integer division drops the part below a microsecond: 1999 ns counts as 1.
  return Time::FromTimeT(ts.tv_sec) + Microseconds(ts.tv_nsec / 1000);
}

}  // namespace

void internal::FillInfoFromStat(const struct stat& st, File::Info* info) {
  info->size = st.st_size;
  info->is_directory = S_ISDIR(st.st_mode);
  // stat() follows links, so a link shows up here only if the caller used a call that does not,
  // such as lstat().
  info->is_symbolic_link = S_ISLNK(st.st_mode);
  info->last_modified = TimeFromTimespec(st.st_mtim);
  info->last_accessed = TimeFromTimespec(st.st_atim);
  info->creation_time = TimeFromTimespec(st.st_ctim);
}

File::File() = default;

File::File(const FilePath& path, uint32_t flags) {
  Initialize(path, flags);
}

// Takes ownership of |fd|, which the destructor closes. A negative value is recorded as a general
// failure without looking at errno.
File::File(int fd)
    : fd_(fd), error_details_(fd >= 0 ? FILE_OK : FILE_ERROR_FAILED) {}

File::File(Error error_details) : error_details_(error_details) {}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_details_(other.error_details_) {}

File& File::operator=(File&& other) noexcept {
  // On self-assignment, Close() would drop the very descriptor being moved.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    error_details_ = other.error_details_;
  }
  return *this;
}

File::~File() {
  Close();
}

void File::Initialize(const FilePath& path, uint32_t flags) {
  Close();
  // Keeps the descriptor from being inherited by a program started with exec.
  int open_flags = O_CLOEXEC;
  // If several of these flags are set, the first match wins. O_EXCL makes FLAG_CREATE fail when
  // the path exists; with none of the flags, nothing is created or truncated.
  if (flags & FLAG_CREATE) {
    open_flags |= O_CREAT | O_EXCL;
  } else if (flags & FLAG_CREATE_ALWAYS) {
    open_flags |= O_CREAT | O_TRUNC;
  } else if (flags & FLAG_OPEN_ALWAYS) {
    open_flags |= O_CREAT;
  } else if (flags & FLAG_OPEN_TRUNCATED) {
    open_flags |= O_TRUNC;
  }
  // FLAG_APPEND alone also asks for write access. Without any access flag the file is opened
  // read-only.
  const bool write = (flags & (FLAG_WRITE | FLAG_APPEND)) != 0;
  if ((flags & FLAG_READ) && write) {
    open_flags |= O_RDWR;
  } else if (write) {
    open_flags |= O_WRONLY;
  } else {
    open_flags |= O_RDONLY;
  }
  if (flags & FLAG_APPEND) {
    open_flags |= O_APPEND;
  }
  do {
    // The mode matters only when a file is created: read and write for the owner, less the umask.
    // A signal can interrupt open(), hence the retry.
    fd_ = open(path.value().c_str(), open_flags, 0600);
  } while (fd_ < 0 && errno == EINTR);
  // Reads errno straight after the loop, before another call can change it.
  error_details_ = fd_ >= 0 ? FILE_OK : GetLastFileError();
}

// The caller must close the returned descriptor, since this object no longer will.
int File::TakePlatformFile() {
  return std::exchange(fd_, -1);
}

void File::Close() {
  if (fd_ >= 0) {
    close(fd_);
    // Makes a second Close() harmless; the system may already have reused the number for another
    // file.
    fd_ = -1;
  }
}

// Loops because pread() may return less than asked, and leaves the file position alone. Asking for
// 10 bytes at offset 4 of a 10-byte file reads 6, then 0, and returns 6. An error after some bytes
// were read returns that count, not -1.
int File::Read(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    const ssize_t n = pread(fd_, data + total,
                            static_cast<size_t>(size - total), offset + total);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return total > 0 ? total : -1;
    }
    if (n == 0) {
      break;
    }
    total += static_cast<int>(n);
  }
  return total;
}

// Makes one successful read() at most, so unlike Read() it may return fewer bytes than asked
// before the end of the file. It advances the file position.
int File::ReadAtCurrentPos(char* data, int size) {
  if (!IsValid() || size < 0) {
    return -1;
  }
  ssize_t n;
  do {
    n = read(fd_, data, static_cast<size_t>(size));
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

int File::Write(int64_t offset, const char* data, int size) {
  if (!IsValid() || size < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    const ssize_t n = pwrite(fd_, data + total,
                             static_cast<size_t>(size - total), offset + total);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // Zero also ends the loop, which could otherwise spin without progress. A result below |size|
    // means a partial write.
    if (n <= 0) {
      return total > 0 ? total : -1;
    }
    total += static_cast<int>(n);
  }
  return total;
}

int File::WriteAtCurrentPos(const char* data, int size) {
  if (!IsValid() || size < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    // write() advances the file position itself, so no offset is added, unlike in Write().
    const ssize_t n =
        write(fd_, data + total, static_cast<size_t>(size - total));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return total > 0 ? total : -1;
    }
    total += static_cast<int>(n);
  }
  return total;
}

// Reaching the end of the file early counts as failure, though the bytes read so far are already
// in |data|.
bool File::ReadAndCheck(int64_t offset, span<uint8_t> data) {
  const int size = static_cast<int>(data.size());
  return Read(offset, reinterpret_cast<char*>(data.data()), size) == size;
}

bool File::WriteAndCheck(int64_t offset, span<const uint8_t> data) {
  const int size = static_cast<int>(data.size());
  return Write(offset, reinterpret_cast<const char*>(data.data()), size) ==
         size;
}

int64_t File::GetLength() const {
  struct stat st;
  if (!IsValid() || fstat(fd_, &st) != 0) {
    return -1;
  }
  return st.st_size;
}

bool File::SetLength(int64_t length) {
  // Growing the file fills the new part with zeros; shrinking it discards the tail.
  return IsValid() && ftruncate(fd_, length) == 0;
}

bool File::Flush() {
  return IsValid() && fsync(fd_) == 0;
}

bool File::GetInfo(Info* info) const {
  struct stat st;
  if (!IsValid() || fstat(fd_, &st) != 0) {
    return false;
  }
  internal::FillInfoFromStat(st, info);
  return true;
}

// Several errno values share one result and unlisted ones become FILE_ERROR_FAILED, so the
// original errno cannot be recovered from it.
File::Error File::OSErrorToFileError(int saved_errno) {
  switch (saved_errno) {
    case EACCES:
    case EISDIR:
    case EROFS:
    case EPERM:
      return FILE_ERROR_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
      return FILE_ERROR_IN_USE;
    case EEXIST:
      return FILE_ERROR_EXISTS;
    case EIO:
      return FILE_ERROR_IO;
    case ENOENT:
      return FILE_ERROR_NOT_FOUND;
    case ENFILE:
    case EMFILE:
      return FILE_ERROR_TOO_MANY_OPENED;
    case ENOMEM:
      return FILE_ERROR_NO_MEMORY;
    case ENOSPC:
      return FILE_ERROR_NO_SPACE;
    case ENOTDIR:
      return FILE_ERROR_NOT_A_DIRECTORY;
    case ENOTEMPTY:
      return FILE_ERROR_NOT_EMPTY;
    default:
      return FILE_ERROR_FAILED;
  }
}

File::Error File::GetLastFileError() {
  return OSErrorToFileError(errno);
}

std::string File::ErrorToString(Error error) {
  switch (error) {
    case FILE_OK:
      return "FILE_OK";
    case FILE_ERROR_FAILED:
      return "FILE_ERROR_FAILED";
    case FILE_ERROR_IN_USE:
      return "FILE_ERROR_IN_USE";
    case FILE_ERROR_EXISTS:
      return "FILE_ERROR_EXISTS";
    case FILE_ERROR_NOT_FOUND:
      return "FILE_ERROR_NOT_FOUND";
    case FILE_ERROR_ACCESS_DENIED:
      return "FILE_ERROR_ACCESS_DENIED";
    case FILE_ERROR_TOO_MANY_OPENED:
      return "FILE_ERROR_TOO_MANY_OPENED";
    case FILE_ERROR_NO_MEMORY:
      return "FILE_ERROR_NO_MEMORY";
    case FILE_ERROR_NO_SPACE:
      return "FILE_ERROR_NO_SPACE";
    case FILE_ERROR_NOT_A_DIRECTORY:
      return "FILE_ERROR_NOT_A_DIRECTORY";
    case FILE_ERROR_INVALID_OPERATION:
      return "FILE_ERROR_INVALID_OPERATION";
    case FILE_ERROR_NOT_EMPTY:
      return "FILE_ERROR_NOT_EMPTY";
    case FILE_ERROR_INVALID_URL:
      return "FILE_ERROR_INVALID_URL";
    case FILE_ERROR_IO:
      return "FILE_ERROR_IO";
    // Shares the fallback below with values outside the enum. As there is no default label,
    // compilers can warn when a new enumerator lacks a case.
    case FILE_ERROR_MAX:
      break;
  }
  return "FILE_ERROR_UNKNOWN";
}

}  // namespace base
