// A stand-in speech library for the loader's tests: the eight functions'
// names, with `welm_apple_available` answering WELM_FAKE_AVAILABLE, and
// `welm_apple_translate` left out when WELM_FAKE_OMIT_TRANSLATE is set.
#include <stdint.h>

// C linkage keeps the names unmangled, so the loader's lookup by string finds them; default
// visibility exports them even in a build that hides symbols.
#define WELM_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// The loader accepts only 1. Any other value makes `Load` return null after all the lookups have
// succeeded.
WELM_FAKE_EXPORT int32_t welm_apple_available() {
  return WELM_FAKE_AVAILABLE;
}
// The callback is ignored, here and in the other stubs, so a caller waiting for an answer would
// wait forever.
WELM_FAKE_EXPORT void welm_apple_locale_status(const char*,
                                               void*,
                                               void (*)(void*, int32_t)) {}
WELM_FAKE_EXPORT void welm_apple_install(const char*,
                                         void*,
                                         void (*)(void*, double),
                                         void (*)(void*, int32_t)) {}
// Parameter types have to follow the table's function types by hand, since the loader casts the
// looked-up address without checking it.
WELM_FAKE_EXPORT void* welm_apple_transcriber_start(const char*,
                                                    void*,
                                                    void (*)(void*,
                                                             int32_t,
                                                             const char*),
                                                    void (*)(void*, int32_t)) {
  return nullptr;
}
WELM_FAKE_EXPORT void welm_apple_transcriber_append(void*,
                                                    const float*,
                                                    int32_t) {}
WELM_FAKE_EXPORT void welm_apple_transcriber_stop(void*, void (*)(void*)) {}
WELM_FAKE_EXPORT void welm_apple_translation_status(const char*,
                                                    const char*,
                                                    void*,
                                                    void (*)(void*, int32_t)) {}
#if !WELM_FAKE_OMIT_TRANSLATE
// This is the last name `Load` looks up, so omitting it lets seven lookups succeed before the
// table is rejected. An undefined macro counts as 0 in `#if`, which keeps the function in.
WELM_FAKE_EXPORT void welm_apple_translate(const char*,
                                           const char*,
                                           const char*,
                                           void*,
                                           void (*)(void*,
                                                    int32_t,
                                                    const char*)) {}
#endif
