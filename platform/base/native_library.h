// Stand-in for the platform's base::NativeLibrary: loading shared libraries at
// run time.
#ifndef BASE_NATIVE_LIBRARY_H_
#define BASE_NATIVE_LIBRARY_H_

#include <string>
#include <string_view>

#include "base/files/file_path.h"

namespace base {

using NativeLibrary = void*;

struct NativeLibraryLoadError {
  // The loader's own explanation (dlerror()).
  std::string ToString() const { return message; }

  std::string message;
};

struct NativeLibraryOptions {
  // Resolve the library's own symbols before the process's (RTLD_DEEPBIND).
  bool prefer_own_symbols = false;
};

// Loads with RTLD_NOW | RTLD_LOCAL: every symbol is bound at once, so a missing
// dependency fails here and not at the first call. Returns null (filling
// |error| when given) on failure.
NativeLibrary LoadNativeLibrary(const FilePath& library_path,
                                NativeLibraryLoadError* error);
NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& options,
                                           NativeLibraryLoadError* error);
void UnloadNativeLibrary(NativeLibrary library);
void* GetFunctionPointerFromNativeLibrary(NativeLibrary library,
                                          const char* name);

// "foo" -> "libfoo.so".
std::string GetNativeLibraryName(std::string_view name);
// "foo" -> "foo.so".
std::string GetLoadableModuleName(std::string_view name);

}  // namespace base

#endif  // BASE_NATIVE_LIBRARY_H_
