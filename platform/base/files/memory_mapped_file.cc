/*
 * Maps an open file read-only and keeps both file and mapping until destruction. Every failure
 * after the file is opened goes through CloseHandles(), which returns the object to its initial
 * state.
 */
#include "base/files/memory_mapped_file.h"

#include <sys/mman.h>

#include <utility>

#include "base/check.h"

namespace base {

MemoryMappedFile::MemoryMappedFile() = default;

MemoryMappedFile::~MemoryMappedFile() {
  CloseHandles();
}

bool MemoryMappedFile::Initialize(const FilePath& file_name) {
  File file(file_name, File::FLAG_OPEN | File::FLAG_READ);
  return Initialize(std::move(file));
}

bool MemoryMappedFile::Initialize(File file) {
  CHECK(!IsValid()) << "Initialize called twice";
  file_ = std::move(file);
  if (!file_.IsValid()) {
    return false;
  }
  File::Info info;
  if (!file_.GetInfo(&info) || info.is_directory || info.size < 0) {
    CloseHandles();
    return false;
  }
  length_ = static_cast<size_t>(info.size);
  // mmap() rejects a length of zero, so an empty file stays unmapped: data_ is null while valid_
  // becomes true.
  if (length_ > 0) {
    void* address = mmap(nullptr, length_, PROT_READ, MAP_SHARED,
                         file_.GetPlatformFile(), 0);
    if (address == MAP_FAILED) {
      CloseHandles();
      return false;
    }
    data_ = static_cast<uint8_t*>(address);
  }
  valid_ = true;
  return true;
}

// Unmapping needs the old length_, so the fields are reset only afterwards.
void MemoryMappedFile::CloseHandles() {
  if (data_) {
    munmap(data_, length_);
  }
  data_ = nullptr;
  length_ = 0;
  valid_ = false;
  file_.Close();
}

}  // namespace base
