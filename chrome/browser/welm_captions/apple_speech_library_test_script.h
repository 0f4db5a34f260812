// Test support: the script of the stand-in OS frameworks under the real speech
// library for this test binary, installed before any test runs, and the real
// library's table.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_TEST_SCRIPT_H_
#define CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_TEST_SCRIPT_H_

namespace welm_captions {

struct AppleSpeechLibrary;

// The built libwelm_apple_speech, loaded once for the binary and never
// unloaded (its tasks may still run when a test ends).
const AppleSpeechLibrary* RealAppleSpeechLibraryForTesting();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_TEST_SCRIPT_H_
