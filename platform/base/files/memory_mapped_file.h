// Stand-in for the platform's base::MemoryMappedFile: a whole file mapped
// read-only.
#ifndef BASE_FILES_MEMORY_MAPPED_FILE_H_
#define BASE_FILES_MEMORY_MAPPED_FILE_H_

#include <cstddef>
#include <cstdint>

#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"

namespace base {

class MemoryMappedFile {
 public:
  MemoryMappedFile();
  MemoryMappedFile(const MemoryMappedFile&) = delete;
  MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;
  ~MemoryMappedFile();

  // Maps the whole file. An empty file is valid with length 0. Only one
  // Initialize per object. A failure is returned, never logged: the caller
  // knows what the file was for and reports it in its own words.
  [[nodiscard]] bool Initialize(const FilePath& file_name);
  [[nodiscard]] bool Initialize(File file);

  const uint8_t* data() const { return data_; }
  size_t length() const { return length_; }
  span<const uint8_t> bytes() const { return {data_, length_}; }
  bool IsValid() const { return valid_; }

 private:
  void CloseHandles();

  File file_;
  uint8_t* data_ = nullptr;
  size_t length_ = 0;
  bool valid_ = false;
};

}  // namespace base

#endif  // BASE_FILES_MEMORY_MAPPED_FILE_H_
