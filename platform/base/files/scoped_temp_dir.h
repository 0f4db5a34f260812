// Stand-in for the platform's base::ScopedTempDir: a directory deleted with
// everything in it when the object goes away.
#ifndef BASE_FILES_SCOPED_TEMP_DIR_H_
#define BASE_FILES_SCOPED_TEMP_DIR_H_

#include "base/files/file_path.h"

namespace base {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(ScopedTempDir&& other) noexcept;
  ScopedTempDir& operator=(ScopedTempDir&& other);
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  ~ScopedTempDir();

  // A new directory under the system temporary directory.
  [[nodiscard]] bool CreateUniqueTempDir();
  [[nodiscard]] bool CreateUniqueTempDirUnderPath(const FilePath& parent);
  // Adopts |path|, creating it if missing.
  [[nodiscard]] bool Set(const FilePath& path);
  [[nodiscard]] bool Delete();
  // Gives up ownership; the directory stays.
  [[nodiscard]] FilePath Take();

  const FilePath& GetPath() const;
  bool IsValid() const { return !path_.empty(); }

 private:
  FilePath path_;
};

}  // namespace base

#endif  // BASE_FILES_SCOPED_TEMP_DIR_H_
