// Test support: points a PathService key elsewhere for the life of the object.
#ifndef BASE_TEST_SCOPED_PATH_OVERRIDE_H_
#define BASE_TEST_SCOPED_PATH_OVERRIDE_H_

#include <optional>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

namespace base {

class ScopedPathOverride {
 public:
  // Overrides |key| with a fresh temporary directory, deleted afterwards.
  explicit ScopedPathOverride(int key);
  ScopedPathOverride(int key, const FilePath& path);
  ScopedPathOverride(int key,
                     const FilePath& path,
                     bool is_absolute,
                     bool create);
  ScopedPathOverride(const ScopedPathOverride&) = delete;
  ScopedPathOverride& operator=(const ScopedPathOverride&) = delete;
  // Restores the override that was in place before, if any.
  ~ScopedPathOverride();

 private:
  void SaveOriginal();

  const int key_;
  ScopedTempDir temp_dir_;
  std::optional<FilePath> original_override_;
};

namespace test {
using ScopedPathOverride = base::ScopedPathOverride;
}  // namespace test

}  // namespace base

#endif  // BASE_TEST_SCOPED_PATH_OVERRIDE_H_
