/*
 * Wraps the dlopen() family of calls behind handles that may be null. A failed load returns null,
 * and the functions that take a handle accept that null.
 */
#include "base/native_library.h"

#include <dlfcn.h>

#include "base/logging.h"

namespace base {

NativeLibrary LoadNativeLibrary(const FilePath& library_path,
                                NativeLibraryLoadError* error) {
  return LoadNativeLibraryWithOptions(library_path, NativeLibraryOptions(),
                                      error);
}

NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& options,
                                           NativeLibraryLoadError* error) {
  // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later.
  int flags = RTLD_NOW | RTLD_LOCAL;
  if (options.prefer_own_symbols) {
    flags |= RTLD_DEEPBIND;
  }
  void* library = dlopen(library_path.value().c_str(), flags);
  if (!library && error) {
    const char* message = dlerror();
    // dlerror() may return null, which must not be assigned to a std::string.
    error->message = message ? message : "unknown dlopen error";
  }
  return library;
}

void UnloadNativeLibrary(NativeLibrary library) {
  if (library && dlclose(library) != 0) {
    LOG(ERROR) << "Failed to unload library: " << dlerror();
  }
}

void* GetFunctionPointerFromNativeLibrary(NativeLibrary library,
                                          const char* name) {
  // glibc treats a null handle as RTLD_DEFAULT, so without this test dlsym() would search the
  // whole process.
  return library ? dlsym(library, name) : nullptr;
}

std::string GetNativeLibraryName(std::string_view name) {
  return "lib" + std::string(name) + ".so";
}

std::string GetLoadableModuleName(std::string_view name) {
  return std::string(name) + ".so";
}

}  // namespace base
