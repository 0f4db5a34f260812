/*
 * Tests the update service against a test update client, which records each check and completes it
 * when told to. The fixture's mock clock drives the periodic timer, and one shared installer
 * counts uninstalls. Between them the tests cover registration, the timer's life, on-demand
 * results and removal during an update.
 */
#include "components/component_updater/crx_update_service.h"

#include <optional>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "components/update_client/test_update_client.h"
#include "gtest/gtest.h"

namespace component_updater {
namespace {

using update_client::Error;

class CountingInstaller : public update_client::CrxInstaller {
 public:
  void Uninstall() override { ++uninstalls; }
  int uninstalls = 0;

 private:
  // Private because the object is reference counted: it is deleted by its last release, not
  // directly.
  ~CountingInstaller() override = default;
};

class CrxUpdateServiceTest : public testing::Test {
 protected:
  ComponentRegistration Registration(const std::string& id,
                                     const std::string& version = "1.0") {
    return ComponentRegistration(id, id, base::Version(version), installer_);
  }

  // Declared first, so it exists before the service and is destroyed after it; the timer and the
  // posted refusals need its task runner and clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  scoped_refptr<update_client::TestUpdateClient> client_ =
      base::MakeRefCounted<update_client::TestUpdateClient>();
  scoped_refptr<CountingInstaller> installer_ =
      base::MakeRefCounted<CountingInstaller>();
  CrxUpdateService service_{client_};
};

// Each case breaks one requirement: an empty id, an unparseable version, a null installer. A
// refusal must leave no id behind and no timer running.
TEST_F(CrxUpdateServiceTest, RefusesIncompleteRegistrations) {
  EXPECT_FALSE(service_.RegisterComponent(Registration("")));
  EXPECT_FALSE(service_.RegisterComponent(Registration("a", "1..0")));
  EXPECT_FALSE(service_.RegisterComponent(
      ComponentRegistration("a", "a", base::Version("1.0"), nullptr)));
  EXPECT_TRUE(service_.GetComponentIDs().empty());
  EXPECT_FALSE(service_.IsTimerRunningForTesting());
}

// Registering "b" again must not move it behind "a".
TEST_F(CrxUpdateServiceTest, RegistrationReplacesAndKeepsOrder) {
  EXPECT_TRUE(service_.RegisterComponent(Registration("b")));
  EXPECT_TRUE(service_.IsTimerRunningForTesting());
  EXPECT_TRUE(service_.RegisterComponent(Registration("a")));
  EXPECT_TRUE(service_.RegisterComponent(Registration("b", "2.0")));
  EXPECT_EQ(service_.GetComponentIDs(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(service_.GetRegistrationForTesting("b")->version.GetString(),
            "2.0");
}

// The first check comes one full period after registration. Completing it makes "a" idle, so the
// removal is immediate and, as the last one, stops the timer.
TEST_F(CrxUpdateServiceTest, TimerChecksRegisteredComponentsInBackground) {
  ASSERT_TRUE(service_.RegisterComponent(Registration("a")));
  task_environment_.FastForwardBy(CrxUpdateService::kUpdateCheckPeriod);
  ASSERT_EQ(client_->checks().size(), 1u);
  EXPECT_FALSE(client_->checks()[0].is_foreground);
  EXPECT_EQ(client_->checks()[0].ids, std::vector<std::string>{"a"});

  client_->FinishCheck(Error::NONE);
  EXPECT_TRUE(service_.UnregisterComponent("a"));
  EXPECT_FALSE(service_.IsTimerRunningForTesting());
  EXPECT_EQ(installer_->uninstalls, 1);
}

// The first request stays open, so the second is refused as in progress and the third as unknown.
// Only the first reaches the client.
TEST_F(CrxUpdateServiceTest, OnDemandUpdateReportsItsOutcome) {
  ASSERT_TRUE(service_.RegisterComponent(Registration("a")));
  std::vector<Error> outcomes;
  auto record = [&] {
    return base::BindOnce(
        [](std::vector<Error>* out, Error e) { out->push_back(e); }, &outcomes);
  };
  service_.OnDemandUpdate("a", OnDemandUpdater::Priority::FOREGROUND, record());
  service_.OnDemandUpdate("a", OnDemandUpdater::Priority::FOREGROUND, record());
  service_.OnDemandUpdate("unknown", OnDemandUpdater::Priority::FOREGROUND,
                          record());
  // Delivers the two posted refusals, in the order they were made; the first request still has no
  // outcome.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(outcomes, (std::vector<Error>{Error::UPDATE_IN_PROGRESS,
                                          Error::INVALID_ARGUMENT}));
  ASSERT_EQ(client_->checks().size(), 1u);
  EXPECT_TRUE(client_->checks()[0].is_foreground);

  client_->FinishCheck(Error::UPDATE_CHECK_ERROR);
  EXPECT_EQ(outcomes.back(), Error::UPDATE_CHECK_ERROR);
}

TEST_F(CrxUpdateServiceTest, UnregistrationWaitsForRunningUpdate) {
  EXPECT_FALSE(service_.UnregisterComponent("a"));
  ASSERT_TRUE(service_.RegisterComponent(Registration("a")));
  service_.OnDemandUpdate("a", OnDemandUpdater::Priority::FOREGROUND,
                          base::DoNothing());
  // Accepted, but "a" stays listed until the running update finishes.
  EXPECT_TRUE(service_.UnregisterComponent("a"));
  EXPECT_EQ(service_.GetComponentIDs(), std::vector<std::string>{"a"});

  client_->FinishCheck(Error::NONE);
  EXPECT_TRUE(service_.GetComponentIDs().empty());
  EXPECT_EQ(installer_->uninstalls, 1);
}

}  // namespace
}  // namespace component_updater
