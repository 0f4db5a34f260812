// Test support for the blocking tests: a profile with its content-settings map
// and a real ad-block service compiled from a small list, standing in for the
// process-wide one.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_BLOCKING_TEST_SUPPORT_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_BLOCKING_TEST_SUPPORT_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_adblock/test_bundle.h"
#include "chrome/browser/welm_adblock/welm_adblock_blocking_service.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"

namespace welm_adblock::test {

// The filters every blocking test runs against.
inline constexpr char kTestList[] =
    "||ads.example^\n"
    "||stub.example/a.js$redirect=noop.js\n"
    "||images.example^$image\n"
    "||frames.example^$subdocument\n"
    "||scripts.example^$script\n"
    "||sockets.example^$websocket\n";

class BlockingTestEnvironment {
 public:
  // With no list, the service finds no bundle and has no engine.
  explicit BlockingTestEnvironment(std::optional<std::string> list = kTestList);
  BlockingTestEnvironment(const BlockingTestEnvironment&) = delete;
  BlockingTestEnvironment& operator=(const BlockingTestEnvironment&) = delete;
  ~BlockingTestEnvironment();

  base::test::TaskEnvironment& task_environment() { return task_environment_; }
  Profile* profile() { return profile_.get(); }
  HostContentSettingsMap* map();
  WelmAdblockService* service() { return service_.get(); }
  // Allows ads on the site of `url`.
  void AllowSite(const std::string& url);
  // Destroys the profile and everything kept for it.
  void DestroyProfile();

 private:
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir dir_;
  TestSigningKey key_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<WelmAdblockService> service_;
  std::unique_ptr<ScopedBlockingServiceForTesting> service_override_;
};

}  // namespace welm_adblock::test

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_BLOCKING_TEST_SUPPORT_H_
