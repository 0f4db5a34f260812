// Stand-in for the platform's base::ScopedNativeLibrary: a loaded library
// unloaded on destruction.
#ifndef BASE_SCOPED_NATIVE_LIBRARY_H_
#define BASE_SCOPED_NATIVE_LIBRARY_H_

#include <utility>

#include "base/native_library.h"

namespace base {

// Holds one native library handle and unloads it when the holder is destroyed, reset or assigned
// over. A handle comes from the caller or from a load by path, and moving it to another holder
// leaves null behind. Function pointers obtained here are usable only while the library stays
// loaded.
class ScopedNativeLibrary {
 public:
  ScopedNativeLibrary() = default;
  explicit ScopedNativeLibrary(NativeLibrary library) : library_(library) {}
  explicit ScopedNativeLibrary(const FilePath& library_path) {
    library_ = LoadNativeLibrary(library_path, &error_);
  }
  ScopedNativeLibrary(ScopedNativeLibrary&& other) noexcept
      : library_(std::exchange(other.library_, nullptr)),
        error_(std::move(other.error_)) {}
  ScopedNativeLibrary& operator=(ScopedNativeLibrary&& other) noexcept {
    if (this != &other) {
      // Taking the handle out of other first leaves its destructor nothing to unload; reset() then
      // unloads the one held here.
      reset(std::exchange(other.library_, nullptr));
      error_ = std::move(other.error_);
    }
    return *this;
  }
  ScopedNativeLibrary(const ScopedNativeLibrary&) = delete;
  ScopedNativeLibrary& operator=(const ScopedNativeLibrary&) = delete;
  ~ScopedNativeLibrary() { reset(); }

  bool is_valid() const { return library_ != nullptr; }
  NativeLibrary get() const { return library_; }
  const NativeLibraryLoadError* GetError() const { return &error_; }
  void* GetFunctionPointer(const char* function_name) const {
    return GetFunctionPointerFromNativeLibrary(library_, function_name);
  }
  void reset(NativeLibrary library = nullptr) {
    if (library_) {
      UnloadNativeLibrary(library_);
    }
    library_ = library;
  }
  // Nulling library_ makes the destructor skip the unload, so the caller takes over that duty.
  NativeLibrary release() { return std::exchange(library_, nullptr); }

 private:
  NativeLibrary library_ = nullptr;
  NativeLibraryLoadError error_;
};

}  // namespace base

#endif  // BASE_SCOPED_NATIVE_LIBRARY_H_
