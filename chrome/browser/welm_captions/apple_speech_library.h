// The table of the speech library's eight functions, and the one-time loading
// of the library that publishes it. The loading task runs once per process on
// the thread pool; the published table is never freed and may be read from any
// sequence.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_H_
#define CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_H_

#include <cstdint>
#include <memory>

#include "base/files/file_path.h"
#include "base/native_library.h"

namespace welm_captions {

struct AppleSpeechLibrary {
  using StatusCallback = void (*)(void* ctx, int32_t status);
  using ProgressCallback = void (*)(void* ctx, double fraction);
  using DoneCallback = void (*)(void* ctx, int32_t ok);
  using ResultCallback = void (*)(void* ctx,
                                  int32_t is_final,
                                  const char* text);
  using FailedCallback = void (*)(void* ctx, int32_t code);
  using StoppedCallback = void (*)(void* ctx);
  using TranslatedCallback = void (*)(void* ctx, int32_t ok, const char* text);

  using AvailableFn = int32_t (*)();
  using LocaleStatusFn = void (*)(const char* locale,
                                  void* ctx,
                                  StatusCallback callback);
  using InstallFn = void (*)(const char* locale,
                             void* ctx,
                             ProgressCallback progress,
                             DoneCallback done);
  using TranscriberStartFn = void* (*)(const char* locale,
                                       void* ctx,
                                       ResultCallback result,
                                       FailedCallback failed);
  using TranscriberAppendFn = void (*)(void* transcriber,
                                       const float* samples,
                                       int32_t count);
  using TranscriberStopFn = void (*)(void* transcriber, StoppedCallback done);
  using TranslationStatusFn = void (*)(const char* from,
                                       const char* to,
                                       void* ctx,
                                       StatusCallback callback);
  using TranslateFn = void (*)(const char* from,
                               const char* to,
                               const char* text,
                               void* ctx,
                               TranslatedCallback callback);

  // The published table, or null when there is no speech library.
  static const AppleSpeechLibrary* Get();

  // Whether a library is published and reports itself available now; it can
  // stop being available after it was published.
  static bool IsUsable();

  // Posts `StartLoading` to the thread pool unless it was posted before in
  // this process.
  static void PostStartLoadingOnce();

  // Loads the library from the application's Frameworks directory and
  // publishes its table when the library reports itself available. Blocks.
  static void StartLoading();

  // The library at `path` with its table; null when it does not load, lacks
  // one of the functions (it is unloaded again) or does not report itself
  // available (it stays loaded).
  static std::unique_ptr<AppleSpeechLibrary> Load(const base::FilePath& path);

  // Forgets the published table and the posted flag, so that a test can load
  // again.
  static void ResetForTesting();

  AvailableFn available = nullptr;
  LocaleStatusFn locale_status = nullptr;
  InstallFn install = nullptr;
  TranscriberStartFn transcriber_start = nullptr;
  TranscriberAppendFn transcriber_append = nullptr;
  TranscriberStopFn transcriber_stop = nullptr;
  TranslationStatusFn translation_status = nullptr;
  TranslateFn translate = nullptr;
  base::NativeLibrary handle = nullptr;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_H_
