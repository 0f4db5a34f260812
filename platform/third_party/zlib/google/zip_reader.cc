#include "third_party/zlib/google/zip_reader.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace zip {

// The archive bytes and a read position, behind minizip's file functions.
namespace internal {

struct MemoryFile {
  std::string data;
  uint64_t position = 0;
};

}  // namespace internal

namespace {

voidpf OpenMemory(voidpf opaque, const void* filename, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    return nullptr;
  }
  static_cast<internal::MemoryFile*>(opaque)->position = 0;
  return opaque;
}

uLong ReadMemory(voidpf opaque, voidpf stream, void* buf, uLong size) {
  auto* file = static_cast<internal::MemoryFile*>(opaque);
  uint64_t available =
      file->data.size() - std::min<uint64_t>(file->position, file->data.size());
  uLong n = static_cast<uLong>(std::min<uint64_t>(size, available));
  std::memcpy(buf, file->data.data() + file->position, n);
  file->position += n;
  return n;
}

uLong WriteMemory(voidpf opaque, voidpf stream, const void* buf, uLong size) {
  return 0;
}

ZPOS64_T TellMemory(voidpf opaque, voidpf stream) {
  return static_cast<internal::MemoryFile*>(opaque)->position;
}

long SeekMemory(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin) {
  auto* file = static_cast<internal::MemoryFile*>(opaque);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = file->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = file->data.size();
      break;
    default:
      return -1;
  }
  if (offset > file->data.size() || base + offset > file->data.size()) {
    return -1;
  }
  file->position = base + offset;
  return 0;
}

int CloseMemory(voidpf opaque, voidpf stream) {
  return 0;
}

int ErrorMemory(voidpf opaque, voidpf stream) {
  return 0;
}

bool IsUnsafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') {
    return true;
  }
  // A drive letter would make the path absolute on some systems.
  if (path.size() >= 2 && path[1] == ':') {
    return true;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    if (path.substr(start, end - start) == "..") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// The offset of the end-of-central-directory record, which with its comment
// must fill the archive's tail exactly: minizip takes a record cut short for an
// empty archive.
std::optional<size_t> FindEndRecord(std::string_view data) {
  constexpr size_t kEndRecordSize = 22;
  constexpr std::string_view kSignature("PK\x05\x06", 4);
  if (data.size() < kEndRecordSize) {
    return std::nullopt;
  }
  // The comment is at most 65535 bytes, which bounds the search.
  size_t lowest = data.size() > kEndRecordSize + 0xffff
                      ? data.size() - kEndRecordSize - 0xffff
                      : 0;
  for (size_t pos = data.size() - kEndRecordSize;; --pos) {
    if (data.substr(pos, 4) == kSignature) {
      size_t comment_length = static_cast<uint8_t>(data[pos + 20]) |
                              static_cast<uint8_t>(data[pos + 21]) << 8;
      if (pos + kEndRecordSize + comment_length == data.size()) {
        return pos;
      }
    }
    if (pos == lowest) {
      return std::nullopt;
    }
  }
}

// Bit 0 of the general-purpose flags marks an encrypted entry.
constexpr uLong kEncryptedFlag = 1;

}  // namespace

ZipReader::ZipReader() = default;

ZipReader::~ZipReader() {
  Close();
}

bool ZipReader::Open(const base::FilePath& zip_path) {
  Close();
  std::string data;
  if (!base::ReadFileToString(zip_path, &data)) {
    LOG(WARNING) << "Cannot open zip archive " << zip_path.value();
    return false;
  }
  return OpenFromString(std::move(data));
}

bool ZipReader::OpenFromString(std::string data) {
  Close();
  std::optional<size_t> end_record = FindEndRecord(data);
  if (!end_record) {
    return false;
  }
  // An archive that is only its end record is empty; minizip never looks for a
  // record at offset 0.
  if (*end_record == 0) {
    ok_ = data.substr(8, 4) == std::string_view("\0\0\0\0", 4);
    return ok_;
  }
  memory_file_ = std::make_unique<internal::MemoryFile>();
  memory_file_->data = std::move(data);
  zlib_filefunc64_def functions = {};
  functions.zopen64_file = OpenMemory;
  functions.zread_file = ReadMemory;
  functions.zwrite_file = WriteMemory;
  functions.ztell64_file = TellMemory;
  functions.zseek64_file = SeekMemory;
  functions.zclose_file = CloseMemory;
  functions.zerror_file = ErrorMemory;
  functions.opaque = memory_file_.get();
  zip_file_ = unzOpen2_64("", &functions);
  if (!zip_file_) {
    memory_file_.reset();
    return false;
  }
  return OpenInternal();
}

bool ZipReader::OpenInternal() {
  unz_global_info64 info;
  if (unzGetGlobalInfo64(zip_file_, &info) != UNZ_OK) {
    Close();
    return false;
  }
  num_entries_ = static_cast<int>(info.number_entry);
  // A damaged end record can give a count that the central directory does not
  // bear out.
  if (num_entries_ > 0 && unzGoToFirstFile(zip_file_) != UNZ_OK) {
    Close();
    return false;
  }
  ok_ = true;
  return true;
}

void ZipReader::Close() {
  if (zip_file_) {
    unzClose(zip_file_);
    zip_file_ = nullptr;
  }
  memory_file_.reset();
  num_entries_ = 0;
  next_index_ = 0;
  ok_ = false;
  reached_end_ = false;
  entry_ = Entry();
}

const ZipReader::Entry* ZipReader::Next() {
  if (!zip_file_ || !ok_ || reached_end_) {
    return nullptr;
  }
  // minizip reads a first entry even where the directory counts none; the
  // count is the archive's word.
  if (next_index_ == num_entries_) {
    reached_end_ = true;
    return nullptr;
  }
  int result = next_index_ == 0 ? unzGoToFirstFile(zip_file_)
                                : unzGoToNextFile(zip_file_);
  if (result == UNZ_END_OF_LIST_OF_FILE) {
    reached_end_ = true;
    // Fewer entries than the directory's count means the archive lies about
    // itself.
    ok_ = next_index_ == num_entries_;
    return nullptr;
  }
  if (result != UNZ_OK || !ReadCurrentEntryInfo()) {
    ok_ = false;
    return nullptr;
  }
  ++next_index_;
  return &entry_;
}

bool ZipReader::ReadCurrentEntryInfo() {
  unz_file_info64 info;
  char name[1 << 16];
  if (unzGetCurrentFileInfo64(zip_file_, &info, name, sizeof(name), nullptr, 0,
                              nullptr, 0) != UNZ_OK) {
    return false;
  }
  std::string path(name,
                   std::min<size_t>(info.size_filename, sizeof(name) - 1));
  // A path keeps nothing after a NUL, so a name like "..\0x" must be judged
  // by what is left of it; a name that hides part of itself is unsafe anyway.
  const size_t nul = path.find('\0');
  const bool hides_part = nul != std::string::npos;
  if (hides_part) {
    path.resize(nul);
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  entry_ = Entry();
  entry_.is_directory = !path.empty() && path.back() == '/';
  entry_.is_unsafe = hides_part || IsUnsafePath(path);
  entry_.is_encrypted = (info.flag & kEncryptedFlag) != 0;
  entry_.original_size = static_cast<int64_t>(info.uncompressed_size);
  entry_crc_ = static_cast<uint32_t>(info.crc);
  if (entry_.is_directory) {
    path.pop_back();
  }
  entry_.path = base::FilePath(path);
  return true;
}

bool ZipReader::ExtractCurrentEntryToString(uint64_t max_read_bytes,
                                            std::string* output) const {
  output->clear();
  if (!zip_file_ || next_index_ == 0 || reached_end_ || entry_.is_directory ||
      entry_.is_encrypted) {
    return false;
  }
  if (unzOpenCurrentFile(zip_file_) != UNZ_OK) {
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  bool ok = true;
  bool too_big = false;
  for (;;) {
    int n = unzReadCurrentFile(zip_file_, buffer.data(), buffer.size());
    if (n == 0) {
      break;
    }
    if (n < 0) {
      ok = false;
      break;
    }
    uint64_t room = max_read_bytes - output->size();
    if (static_cast<uint64_t>(n) > room) {
      output->append(buffer.data(), room);
      too_big = true;
      break;
    }
    output->append(buffer.data(), n);
  }
  unzCloseCurrentFile(zip_file_);
  if (too_big) {
    return false;
  }
  // minizip checks the CRC only when the declared size was reached, so a body
  // that ends early would pass; both are checked here against the archive's
  // record.
  if (ok && (output->size() != static_cast<uint64_t>(entry_.original_size) ||
             crc32_z(crc32_z(0, nullptr, 0),
                     reinterpret_cast<const Bytef*>(output->data()),
                     output->size()) != entry_crc_)) {
    LOG(WARNING) << "CRC error in zip entry " << entry_.path.value();
    ok = false;
  }
  if (!ok) {
    output->clear();
  }
  return ok;
}

}  // namespace zip
