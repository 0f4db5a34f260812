/*
 * Sets up and tears down the global browser state and the profile that a captions test needs. The
 * scoped browser process registers the caption preferences and then publishes itself through
 * g_browser_process; the test browser builds its profile on top of that and takes the speech
 * services down before the profile.
 */
#include <utility>

#include "base/command_line.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace welm_captions::test {

ScopedCaptionsBrowserProcess::ScopedCaptionsBrowserProcess() {
  ResetCaptionRunOnlyPrefsForTesting();
  RegisterCaptionPrefs(browser_process_.testing_local_state()->registry());
  g_browser_process = &browser_process_;
}

ScopedCaptionsBrowserProcess::~ScopedCaptionsBrowserProcess() {
  ResetCaptionRunOnlyPrefsForTesting();
  // Cleared here because the object it points to is a member, destroyed right after this body.
  g_browser_process = nullptr;
}

CaptionsTestBrowser::CaptionsTestBrowser(const std::string& profile_dir,
                                         std::unique_ptr<PrefService> prefs) {
  // The command line belongs to the process, so only the first test browser sets it up.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(0, nullptr);
  }
  EXPECT_TRUE(dir_.CreateUniqueTempDir());
  profile_ = std::make_unique<Profile>(
      profile_dir.empty() ? dir_.GetPath() : dir_.GetPath().Append(profile_dir),
      std::move(prefs), nullptr);
}

CaptionsTestBrowser::~CaptionsTestBrowser() {
  // The services are looked up by profile pointer, so they have to go while the profile still
  // exists.
  DestroySpeechServices();
  profile_.reset();
}

void CaptionsTestBrowser::DestroySpeechServices() {
  speech::ChromeSpeechRecognitionService::DestroyForProfile(profile_.get());
  speech::SpeechRecognitionClientBrowserInterface::DestroyForProfile(
      profile_.get());
}

}  // namespace welm_captions::test
