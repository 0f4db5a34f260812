// Translation of one caption to English with the operating system's on-device
// translation, through the speech library, and on to another target through
// the caller's English-to-target step. Called on the UI thread; the library's
// answers are posted back to the calling sequence.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_APPLE_TRANSLATE_H_
#define CHROME_BROWSER_WELM_CAPTIONS_APPLE_TRANSLATE_H_

#include <cstdint>
#include <string>

#include "base/functional/callback.h"

namespace welm_captions {

struct AppleSpeechLibrary;

// Outcomes handed to `AppleTranslateDoneCallback`.
enum AppleTranslateStatus : int32_t {
  // Translated, or nothing to translate.
  kAppleTranslateTranslated = 0,
  // The operating system supports the pair but has not installed its model.
  kAppleTranslateNotInstalled = 1,
  kAppleTranslateFailed = 2,
};

using AppleTranslateConvertCallback = base::OnceCallback<void(
    const std::string& english,
    base::OnceCallback<void(bool ok, const std::string& result)> done)>;
using AppleTranslateDoneCallback =
    base::OnceCallback<void(int32_t status, const std::string& result)>;

// Translates `text` from the language of `source_locale` ("es", "en-GB") to
// English, then, unless `translate_to` is "en", hands the English text to
// `convert`. An empty `translate_to` asks for nothing. `done` runs exactly
// once, on the calling sequence, possibly before this returns. `library` must
// stay loaded (the published table always does).
void AppleTranslate(const AppleSpeechLibrary* library,
                    const std::string& text,
                    const std::string& source_locale,
                    const std::string& translate_to,
                    AppleTranslateConvertCallback convert,
                    AppleTranslateDoneCallback done);

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_APPLE_TRANSLATE_H_
