// The exported interface of libwelm_apple_speech: eight plain C functions over
// the operating system's speech recognition, speech-asset installation and
// translation. Every function returns at once; results come through the
// callbacks, on threads of the library's choosing, each with the caller's
// context pointer untouched. Strings are null-terminated UTF-8 owned by the
// side that passes them, valid for the duration of the call or callback.
#ifndef SPEECH_LIBRARY_WELM_APPLE_SPEECH_H_
#define SPEECH_LIBRARY_WELM_APPLE_SPEECH_H_

#include <stdint.h>

#define WELM_APPLE_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*welm_apple_status_callback)(void* ctx, int32_t status);
typedef void (*welm_apple_progress_callback)(void* ctx, double fraction);
typedef void (*welm_apple_done_callback)(void* ctx, int32_t ok);
typedef void (*welm_apple_result_callback)(void* ctx,
                                           int32_t is_final,
                                           const char* text);
typedef void (*welm_apple_failed_callback)(void* ctx, int32_t code);
typedef void (*welm_apple_stopped_callback)(void* ctx);
typedef void (*welm_apple_translated_callback)(void* ctx,
                                               int32_t ok,
                                               const char* text);

// 1 when the system's speech transcriber is available on this machine, else 0.
WELM_APPLE_EXPORT int32_t welm_apple_available(void);

// `cb` once: 2 installed, 1 supported (assets to install first), 0 not
// supported.
WELM_APPLE_EXPORT void welm_apple_locale_status(const char* locale,
                                                void* ctx,
                                                welm_apple_status_callback cb);

// `progress` zero or more times (about every 0.5 s), then `done` once with 1 or
// 0.
WELM_APPLE_EXPORT void welm_apple_install(const char* locale,
                                          void* ctx,
                                          welm_apple_progress_callback progress,
                                          welm_apple_done_callback done);

// Returns a new, never null, transcriber handle; `failed` comes at most once (1
// setup, 2 results).
WELM_APPLE_EXPORT void* welm_apple_transcriber_start(
    const char* locale,
    void* ctx,
    welm_apple_result_callback result,
    welm_apple_failed_callback failed);

// Copies `count` mono 16 kHz float samples.
WELM_APPLE_EXPORT void welm_apple_transcriber_append(void* transcriber,
                                                     const float* samples,
                                                     int32_t count);

// Ends the input; `done` comes once, after every other callback of the
// transcriber. The handle must not be used after this call.
WELM_APPLE_EXPORT void welm_apple_transcriber_stop(
    void* transcriber,
    welm_apple_stopped_callback done);

// `cb` once: 2 installed, 1 supported, 0 otherwise.
WELM_APPLE_EXPORT void welm_apple_translation_status(
    const char* from,
    const char* to,
    void* ctx,
    welm_apple_status_callback cb);

// `cb` once: 1 with the translation, or 0 with a null text.
WELM_APPLE_EXPORT void welm_apple_translate(const char* from,
                                            const char* to,
                                            const char* text,
                                            void* ctx,
                                            welm_apple_translated_callback cb);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // SPEECH_LIBRARY_WELM_APPLE_SPEECH_H_
