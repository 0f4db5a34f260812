// Stand-in for the platform's base::PathService: well-known paths by key, with
// overrides and providers for higher layers' keys.
#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include "base/base_paths.h"
#include "base/files/file_path.h"

namespace base {

// Thread-safe.
class PathService {
 public:
  // Gives the path for |key|; false (with |*path| untouched) when no provider
  // knows it.
  static bool Get(int key, FilePath* path);
  // As Get, CHECKing success.
  static FilePath CheckedGet(int key);

  // Replaces |key|'s path, creating it as a directory when missing. Relative
  // paths are made absolute. False when the directory cannot be created.
  static bool Override(int key, const FilePath& path);
  static bool OverrideAndCreateIfNeeded(int key,
                                        const FilePath& path,
                                        bool is_absolute,
                                        bool create);
  static bool RemoveOverrideForTests(int key);
  static bool IsOverriddenForTesting(int key);

  // Adds a provider of keys in [key_start, key_end), as the chrome layer does
  // for its own keys.
  using ProviderFunc = bool (*)(int key, FilePath* result);
  static void RegisterProvider(ProviderFunc provider,
                               int key_start,
                               int key_end);
};

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
