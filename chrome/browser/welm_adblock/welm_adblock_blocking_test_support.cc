/*
 * Sets up and tears down what a blocking test needs: a command line, a list bundle on disk, a
 * profile and a service. The constructor puts the signing key and the bundle in place before it
 * creates the service, then runs the posted tasks so that the engine is ready when the test body
 * starts. The destructor releases the profile, the override and the service, in that order.
 */
#include "chrome/browser/welm_adblock/welm_adblock_blocking_test_support.h"

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/welm_adblock/list_signing_key.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace welm_adblock::test {

BlockingTestEnvironment::BlockingTestEnvironment(
    std::optional<std::string> list) {
  CHECK(dir_.CreateUniqueTempDir());
  base::CommandLine::Reset();
  const char* argv[] = {"test"};
  base::CommandLine::Init(1, argv);
  // The public key is 32 raw bytes, so it is base64-encoded to fit into a textual switch value.
  std::string key(reinterpret_cast<const char*>(key_.public_key.data()), 32);
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
      kListSigningKeySwitch, base::Base64Encode(key));
  const base::FilePath assets = dir_.GetPath().AppendASCII("assets");
  if (list) {
    const base::FilePath folder = assets.AppendASCII("welm_adblock");
    CHECK(base::CreateDirectory(folder));
    CHECK(base::WriteFile(folder.AppendASCII("lists.zip"),
                          MakeBundle("2026-12-19", {{"base", *list, 0}})));
  }
  profile_ = std::make_unique<Profile>(
      dir_.GetPath().AppendASCII("Default"),
      std::make_unique<TestingPrefServiceSimple>(), nullptr);
  service_ = WelmAdblockService::CreateForTesting(
      dir_.GetPath().AppendASCII("WelmAdblock"), assets);
  service_override_ =
      std::make_unique<ScopedBlockingServiceForTesting>(service_.get());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(service_->HasEngine(), list.has_value());
}

BlockingTestEnvironment::~BlockingTestEnvironment() {
  DestroyProfile();
  // The override goes before the service it points to, so GetBlockingService cannot return a freed
  // object. Tasks left over from the service then run while the task environment still exists.
  service_override_.reset();
  service_.reset();
  task_environment_.RunUntilIdle();
  base::CommandLine::Reset();
}

HostContentSettingsMap* BlockingTestEnvironment::map() {
  return HostContentSettingsMapFactory::GetForProfile(profile_.get());
}

void BlockingTestEnvironment::AllowSite(const std::string& url) {
  map()->SetContentSettingDefaultScope(
      GURL(url), GURL(), ContentSettingsType::ADS, CONTENT_SETTING_ALLOW);
}

// The null check lets a test destroy the profile early, as the destructor calls this again.
void BlockingTestEnvironment::DestroyProfile() {
  if (!profile_)
    return;
  ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_.get());
  profile_.reset();
}

}  // namespace welm_adblock::test
