#include "chrome/browser/ui/webui/settings/settings_ui_test_util.h"

#include <cstdlib>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/test/base/testing_browser_process.h"

namespace settings {

SettingsPageTest::SettingsPageTest() {
  // The store reads the command line and lives under the user data directory,
  // which must not be the user's.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(0, nullptr);
  }
  static base::ScopedTempDir* const config_home = [] {
    auto* dir = new base::ScopedTempDir();
    EXPECT_TRUE(dir->CreateUniqueTempDir());
    setenv("XDG_CONFIG_HOME", dir->GetPath().value().c_str(), 1);
    return dir;
  }();
  EXPECT_TRUE(config_home->IsValid());
  welm_captions::RegisterCaptionPrefs(
      static_cast<TestingBrowserProcess*>(g_browser_process)
          ->testing_local_state()
          ->registry());
  // What the browser's start-up does.
  AddSettingsUIResources();
  profile_ = MakeProfile();
}

SettingsPageTest::~SettingsPageTest() = default;

}  // namespace settings
