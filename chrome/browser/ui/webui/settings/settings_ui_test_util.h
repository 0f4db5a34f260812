// Test support for the settings page: a browser process whose local state has
// the captions preferences, the settings page's messages in the resource pack,
// a profile, and a user data directory of the test's own for the process-wide
// caption model store. That store outlives the test's thread pool, so at most
// one test of a test binary may make it.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_TEST_UTIL_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_TEST_UTIL_H_

#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"

class Profile;

namespace settings {

class SettingsPageTest : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  SettingsPageTest();
  ~SettingsPageTest() override;

  Profile* profile() { return profile_; }

 private:
  Profile* profile_ = nullptr;
};

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_TEST_UTIL_H_
