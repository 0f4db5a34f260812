/*
 * Drives the opt-in through a test preference store, a real update service and a fake update
 * client that records checks and finishes them on demand. Tests flip the preference before or
 * after WidevineOptIn() and decide with RunUntilIdle() when the asynchronous registration lands,
 * which lets them place a toggle on either side of it. The opt-in's state is process-wide and
 * outlives each test, so every test has to end with the termination notice that detaches it.
 */
#include "chrome/browser/component_updater/welm_widevine_opt_in.h"

#include "base/command_line.h"
#include "base/logging.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/component_updater/welm_crx_update_service.h"
#include "chrome/browser/component_updater/widevine_cdm_component_installer.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "components/prefs/testing_pref_service.h"
#include "components/update_client/test_update_client.h"
#include "gtest/gtest.h"

namespace component_updater {
namespace {

using update_client::Error;

// The constructor registers the preference before a test can read or set it. The task environment
// is declared ahead of the client and the service, so it exists before them and is destroyed after
// them.
class WidevineOptInTest : public testing::Test {
 protected:
  WidevineOptInTest() {
    RegisterWidevineOptInLocalStatePrefs(local_state_.registry());
  }

  void SetUp() override { logging::SetVlogLevel(1); }

  void TearDown() override {
    // The opt-in still watches local_state_ at this point. The notice makes it remove its
    // observers before the fixture's members are destroyed.
    browser_shutdown::NotifyAppTerminating();
    logging::SetVlogLevel(previous_vlog_level_);
    base::CommandLine::Reset();
  }

  void SetEnabled(bool enabled) {
    local_state_.SetBoolean(kWelmWidevineEnabledPref, enabled);
  }

  bool IsRegistered() const {
    return service_.GetRegistrationForTesting(kWidevineCdmComponentId) !=
           nullptr;
  }

  // Initialized at construction, before SetUp() raises the level to 1, so it holds the level that
  // TearDown() restores.
  const int previous_vlog_level_ = logging::GetVlogLevel();
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  scoped_refptr<update_client::TestUpdateClient> client_ =
      base::MakeRefCounted<update_client::TestUpdateClient>();
  WelmCrxUpdateService service_{client_};
  base::test::ScopedLogCapture log_;
};

TEST_F(WidevineOptInTest, DefaultInstallationRegistersNothing) {
  EXPECT_FALSE(local_state_.GetBoolean(kWelmWidevineEnabledPref));
  WidevineOptIn(&service_, &local_state_);
  // Mock time lets three whole check periods pass at once, so a periodic check would show up if
  // one had been scheduled.
  task_environment_.FastForwardBy(CrxUpdateService::kUpdateCheckPeriod * 3);
  EXPECT_TRUE(service_.GetComponentIDs().empty());
  EXPECT_FALSE(service_.IsTimerRunningForTesting());
  EXPECT_TRUE(client_->checks().empty());
}

TEST_F(WidevineOptInTest, SwitchingOnRegistersAndChecksInForeground) {
  WidevineOptIn(&service_, &local_state_);
  SetEnabled(true);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(IsRegistered());
  ASSERT_EQ(client_->checks().size(), 1u);
  EXPECT_TRUE(client_->checks()[0].is_foreground);
  EXPECT_EQ(client_->checks()[0].ids,
            std::vector<std::string>{kWidevineCdmComponentId});

  // The callback logs the error as a number, so UPDATE_CHECK_ERROR appears as 5. The message is a
  // VLOG(1), which is why SetUp() raises the level.
  client_->FinishCheck(Error::UPDATE_CHECK_ERROR);
  EXPECT_TRUE(log_.Contains(logging::LOGGING_VERBOSE,
                            "Widevine update check finished: 5"));

  SetEnabled(false);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(IsRegistered());
  EXPECT_FALSE(service_.IsTimerRunningForTesting());
}

TEST_F(WidevineOptInTest, StartingWithSettingOnRegistersWithoutCheck) {
  SetEnabled(true);
  WidevineOptIn(&service_, &local_state_);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(IsRegistered());
  // The start-up callback differs from the switch-on one: it never asks for an on-demand check.
  EXPECT_TRUE(client_->checks().empty());
}

TEST_F(WidevineOptInTest, QuickTogglesEndInTheLastState) {
  WidevineOptIn(&service_, &local_state_);

  // On and off before the registration has landed.
  SetEnabled(true);
  // Without a RunUntilIdle() in between, the registration callback runs with the preference
  // already off. It unregisters again and returns before the on-demand update, so no check is
  // recorded.
  SetEnabled(false);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(IsRegistered());
  EXPECT_TRUE(client_->checks().empty());

  // Off and on while the foreground check runs: the deferred unregistration is
  // cancelled.
  SetEnabled(true);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client_->checks().size(), 1u);
  SetEnabled(false);
  SetEnabled(true);
  task_environment_.RunUntilIdle();
  client_->FinishCheck(Error::NONE);
  EXPECT_TRUE(IsRegistered());
  EXPECT_TRUE(log_.Contains("Widevine update check finished: 0"));
}

TEST_F(WidevineOptInTest, SwitchedOffBeforeStartUpRegistrationLands) {
  SetEnabled(true);
  WidevineOptIn(&service_, &local_state_);
  // Same race as in the quick toggles, but through OnRegisteredAtStartUp().
  SetEnabled(false);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(IsRegistered());
}

TEST_F(WidevineOptInTest, DisableComponentUpdateSwitchIgnoresSetting) {
  const char* argv[] = {"browser", "--disable-component-update"};
  // The command line is replaced before WidevineOptIn() runs, since the switch is read only there.
  // TearDown() resets it for the next test.
  base::CommandLine::Reset();
  base::CommandLine::Init(2, argv);
  SetEnabled(true);
  WidevineOptIn(&service_, &local_state_);
  // Toggling after the early return shows that no watch was installed either, not merely that the
  // initial registration was skipped.
  SetEnabled(false);
  SetEnabled(true);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(service_.GetComponentIDs().empty());
}

TEST_F(WidevineOptInTest, AppTerminationStopsFollowingTheSetting) {
  WidevineOptIn(&service_, &local_state_);
  browser_shutdown::NotifyAppTerminating();
  SetEnabled(true);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(IsRegistered());
}

TEST_F(WidevineOptInTest, SecondStartUpEntryFollowsTheNewLocalState) {
  WidevineOptIn(&service_, &local_state_);
  TestingPrefServiceSimple other_local_state;
  RegisterWidevineOptInLocalStatePrefs(other_local_state.registry());
  WidevineOptIn(&service_, &other_local_state);

  // The second entry reset the registrar, so a change in the first store must no longer have any
  // effect.
  SetEnabled(true);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(IsRegistered());
  other_local_state.SetBoolean(kWelmWidevineEnabledPref, true);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(IsRegistered());
  // other_local_state is destroyed at the end of this body, before TearDown() runs, so the watch
  // on it has to be removed here.
  browser_shutdown::NotifyAppTerminating();
}

}  // namespace
}  // namespace component_updater
