/*
 * Tests which registrations the service accepts, what it logs on refusal, and how a new
 * registration interacts with a removal that is waiting for an update. The fixture drives a real
 * service over a test update client, so a test decides when an update check ends. Mock time and a
 * raised log level make the timer and the verbose messages observable.
 */
#include "chrome/browser/component_updater/welm_crx_update_service.h"

#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/component_updater/widevine_cdm_component_installer.h"
#include "components/update_client/test_update_client.h"
#include "gtest/gtest.h"

namespace component_updater {
namespace {

class TestInstaller : public update_client::CrxInstaller {
 private:
  // Private because the installer is reference counted: it is destroyed when its last reference is
  // released.
  ~TestInstaller() override = default;
};

class WelmCrxUpdateServiceTest : public testing::Test {
 protected:
  // The refusal message is a VLOG(1), which is not emitted at level 0.
  void SetUp() override { logging::SetVlogLevel(1); }
  void TearDown() override { logging::SetVlogLevel(previous_vlog_level_); }

  static ComponentRegistration Registration(
      const std::string& id,
      const std::string& version = "1.0") {
    return ComponentRegistration(id, id, base::Version(version),
                                 base::MakeRefCounted<TestInstaller>());
  }

  // Read while the fixture is constructed, before SetUp changes the level, so TearDown can restore
  // it.
  const int previous_vlog_level_ = logging::GetVlogLevel();
  // Declared ahead of the service, so it exists before the service is built and outlives it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  scoped_refptr<update_client::TestUpdateClient> client_ =
      base::MakeRefCounted<update_client::TestUpdateClient>();
  WelmCrxUpdateService service_{client_};
  base::test::ScopedLogCapture log_;
};

TEST_F(WelmCrxUpdateServiceTest, AdmitsOnlyWidevine) {
  EXPECT_FALSE(service_.RegisterComponent(
      Registration("hfnkpimlhhgieaddgfemjhofmfblmnib")));
  EXPECT_TRUE(log_.Contains(
      "Component not allowed in Welm: hfnkpimlhhgieaddgfemjhofmfblmnib"));
  // Exact match only: case and prefixes do not pass.
  EXPECT_FALSE(service_.RegisterComponent(
      Registration("OIMOMPECAGNAJDEJGNNJIJOBEBAEIGEK")));
  EXPECT_FALSE(service_.RegisterComponent(
      Registration("oimompecagnajdejgnnjijobebaeigekx")));
  // The refusals so far must not have started the update timer.
  EXPECT_FALSE(service_.IsTimerRunningForTesting());

  EXPECT_TRUE(
      service_.RegisterComponent(Registration(kWidevineCdmComponentId)));
  EXPECT_TRUE(service_.IsTimerRunningForTesting());
  EXPECT_EQ(service_.GetComponentIDs(),
            std::vector<std::string>{kWidevineCdmComponentId});
}

TEST_F(WelmCrxUpdateServiceTest, RefusesIncompleteRegistrationsSilently) {
  EXPECT_FALSE(service_.RegisterComponent(Registration("")));
  EXPECT_FALSE(
      service_.RegisterComponent(Registration(kWidevineCdmComponentId, "x")));
  EXPECT_FALSE(service_.RegisterComponent(ComponentRegistration(
      kWidevineCdmComponentId, "w", base::Version("1.0"), nullptr)));
  // Both the id and the version are bad here. The silence expected below shows that completeness
  // is checked before the id, which would log.
  EXPECT_FALSE(service_.RegisterComponent(Registration("other", "")));
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(WelmCrxUpdateServiceTest, RegistrationCancelsDeferredUnregistration) {
  ASSERT_TRUE(
      service_.RegisterComponent(Registration(kWidevineCdmComponentId)));
  // Leaves an update in flight until FinishCheck, so the unregistration that follows is deferred.
  service_.OnDemandUpdate(kWidevineCdmComponentId,
                          OnDemandUpdater::Priority::FOREGROUND,
                          base::DoNothing());
  ASSERT_TRUE(service_.UnregisterComponent(kWidevineCdmComponentId));
  ASSERT_TRUE(
      service_.RegisterComponent(Registration(kWidevineCdmComponentId, "2.0")));

  // Ending the update is the point where a removal still pending would take the component away.
  client_->FinishCheck(update_client::Error::NONE);
  ASSERT_EQ(service_.GetComponentIDs(),
            std::vector<std::string>{kWidevineCdmComponentId});
  EXPECT_EQ(service_.GetRegistrationForTesting(kWidevineCdmComponentId)
                ->version.GetString(),
            "2.0");
}

}  // namespace
}  // namespace component_updater
