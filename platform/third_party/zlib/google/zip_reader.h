// Stand-in for the platform's zip reader
// (third_party/zlib/google/zip_reader.h), over minizip.
#ifndef THIRD_PARTY_ZLIB_GOOGLE_ZIP_READER_H_
#define THIRD_PARTY_ZLIB_GOOGLE_ZIP_READER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/files/file_path.h"

namespace zip {

namespace internal {
struct MemoryFile;
}

// Reads the entries of one archive in order. Owned by its user and used on one
// sequence; may block when opened from a file.
//
//   ZipReader reader;
//   if (!reader.OpenFromString(bytes)) ...
//   while (const ZipReader::Entry* entry = reader.Next()) { ... }
//   if (!reader.ok()) ...  // the archive was damaged part-way
class ZipReader {
 public:
  struct Entry {
    // The entry's path with '/' as separator (a '\\' in the archive counts as
    // one too).
    base::FilePath path;
    // The uncompressed size the archive declares; extraction never trusts it.
    int64_t original_size = 0;
    bool is_directory = false;
    // True for an absolute path or one with a ".." component: never to be
    // joined to a directory.
    bool is_unsafe = false;
    bool is_encrypted = false;
  };

  ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ~ZipReader();

  // Opens the archive at |zip_path|. False when it cannot be read as a zip
  // archive.
  bool Open(const base::FilePath& zip_path);
  // Opens an archive held in memory; the reader keeps its own copy.
  bool OpenFromString(std::string data);
  void Close();

  // The next entry, or null at the end or on a damaged archive (then ok() is
  // false).
  const Entry* Next();
  bool ok() const { return ok_; }
  int num_entries() const { return num_entries_; }

  // Decompresses the current entry into |output|. False when it is a directory,
  // encrypted, damaged (a CRC or size that differs from the archive's record),
  // or larger than |max_read_bytes|; in the last case |output| holds its first
  // |max_read_bytes| bytes, otherwise it is left empty on failure.
  bool ExtractCurrentEntryToString(uint64_t max_read_bytes,
                                   std::string* output) const;

 private:
  bool OpenInternal();
  bool ReadCurrentEntryInfo();

  std::unique_ptr<internal::MemoryFile> memory_file_;
  void* zip_file_ = nullptr;
  int num_entries_ = 0;
  int next_index_ = 0;
  bool ok_ = false;
  bool reached_end_ = false;
  Entry entry_;
  uint32_t entry_crc_ = 0;
};

}  // namespace zip

#endif  // THIRD_PARTY_ZLIB_GOOGLE_ZIP_READER_H_
