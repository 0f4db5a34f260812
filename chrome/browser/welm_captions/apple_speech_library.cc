/*
 * Loads the speech library in a background task and shares its function table with the process
 * through one atomic pointer. A flag lets a single loading task be posted; that task finds the
 * Frameworks directory, gates on the macOS version, and has `Load` resolve the functions and ask
 * for availability. A table that passes is published by compare-exchange, after which `Get` hands
 * out the pointer and `IsUsable` asks the library afresh at each call. When any step fails, the
 * pointer stays null.
 */
#include "chrome/browser/welm_captions/apple_speech_library.h"

#include <atomic>
#include <utility>

#include "base/base_paths.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/system/sys_info.h"
#include "base/task/thread_pool.h"

namespace welm_captions {

namespace {

constexpr char kLibraryFileName[] = "libwelm_apple_speech.dylib";

// macOS 26.0.0 as major * 10000 + minor * 100 + patch.
constexpr int32_t kMinimumOsVersion = 260000;

// Stored with release and read with acquire, so a reader that sees the pointer also sees the
// table's fields filled in.
std::atomic<AppleSpeechLibrary*> g_library{nullptr};
std::atomic<bool> g_loading_posted{false};

// `Function` is deduced from the table field, so the cast takes that field's signature; nothing
// checks it against the library's real one.
template <typename Function>
bool LookUp(base::NativeLibrary handle, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(
      base::GetFunctionPointerFromNativeLibrary(handle, name));
  return *function != nullptr;
}

}  // namespace

// static
const AppleSpeechLibrary* AppleSpeechLibrary::Get() {
  return g_library.load(std::memory_order_acquire);
}

// static
bool AppleSpeechLibrary::IsUsable() {
  const AppleSpeechLibrary* library = Get();
  return library && library->available && library->available() == 1;
}

// static
void AppleSpeechLibrary::PostStartLoadingOnce() {
  // The exchange tests and sets in one step, so of two racing callers only one posts. The flag
  // stays set when loading fails, so there is no retry.
  if (g_loading_posted.exchange(true)) {
    return;
  }
  base::ThreadPool::PostTask(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::BEST_EFFORT},
      base::BindOnce(&AppleSpeechLibrary::StartLoading));
}

// static
void AppleSpeechLibrary::StartLoading() {
  base::FilePath frameworks;
  if (!base::PathService::Get(base::DIR_FRAMEWORKS, &frameworks)) {
    return;
  }
  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;
  base::SysInfo::OperatingSystemVersionNumbers(&major, &minor, &patch);
  // 25.99.99 gives 259999 and stops here; 26.0.0 gives 260000 and goes on.
  if (major * 10000 + minor * 100 + patch < kMinimumOsVersion) {
    return;
  }
  std::unique_ptr<AppleSpeechLibrary> library =
      Load(frameworks.Append(kLibraryFileName));
  if (!library) {
    return;
  }
  // Published once and never freed: readers hold the bare pointer.
  AppleSpeechLibrary* expected = nullptr;
  if (g_library.compare_exchange_strong(expected, library.get(),
                                        std::memory_order_release,
                                        std::memory_order_relaxed)) {
    // Ownership is given up only after winning the exchange; a losing table is deleted on return,
    // its library still loaded.
    library.release();
  }
}

// static
std::unique_ptr<AppleSpeechLibrary> AppleSpeechLibrary::Load(
    const base::FilePath& path) {
  base::NativeLibraryLoadError error;
  base::NativeLibrary handle = base::LoadNativeLibrary(path, &error);
  if (!handle) {
    VLOG(1) << "Welm captions: no macOS speech library (" << error.ToString()
            << ")";
    return nullptr;
  }
  auto library = std::make_unique<AppleSpeechLibrary>();
  library->handle = handle;
  // The chain stops at the first missing name, leaving later fields null, so a partial table must
  // not get out.
  const bool complete =
      LookUp(handle, "welm_apple_available", &library->available) &&
      LookUp(handle, "welm_apple_locale_status", &library->locale_status) &&
      LookUp(handle, "welm_apple_install", &library->install) &&
      LookUp(handle, "welm_apple_transcriber_start",
             &library->transcriber_start) &&
      LookUp(handle, "welm_apple_transcriber_append",
             &library->transcriber_append) &&
      LookUp(handle, "welm_apple_transcriber_stop",
             &library->transcriber_stop) &&
      LookUp(handle, "welm_apple_translation_status",
             &library->translation_status) &&
      LookUp(handle, "welm_apple_translate", &library->translate);
  if (!complete) {
    base::UnloadNativeLibrary(handle);
    return nullptr;
  }
  // The library stays loaded either way: it may have started work of its own.
  if (library->available() != 1) {
    return nullptr;
  }
  return library;
}

// static
void AppleSpeechLibrary::ResetForTesting() {
  // Frees the table but does not unload the library; pointers obtained earlier from `Get` dangle
  // afterwards.
  delete g_library.exchange(nullptr, std::memory_order_acq_rel);
  g_loading_posted.store(false);
}

}  // namespace welm_captions
