// Test support: the real speech library's table over the stand-in OS
// frameworks and their script.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_TEST_SCRIPT_H_
#define CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_TEST_SCRIPT_H_

namespace welm_captions {

struct AppleSpeechLibrary;

// A fresh copy of the built libwelm_apple_speech for each call, its frameworks
// knowing nothing of earlier calls (installed assets stay installed for the
// life of a loaded library); never unloaded, as its tasks may still run when a
// test ends.
const AppleSpeechLibrary* RealAppleSpeechLibraryForTesting();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_APPLE_SPEECH_LIBRARY_TEST_SCRIPT_H_
