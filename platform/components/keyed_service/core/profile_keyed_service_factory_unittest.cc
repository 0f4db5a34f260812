/*
 * Checks the order in which dependent services are made, shut down and destroyed, using two
 * factories whose services write each step to a shared event log. The upper factory depends on the
 * lower one and is created with the profile, while the lower service is made only on lookup. The
 * fixture registers the prefs, builds a profile on them and empties the log; each test then drives
 * the dependency manager or the factories and compares the whole log, so a missing, extra or
 * misplaced step fails.
 */
#include "components/keyed_service/core/profile_keyed_service_factory.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/no_destructor.h"
#include "chrome/browser/profiles/profile.h"
#include "components/keyed_service/core/keyed_service_dependency_manager.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

// One log for the whole process, never destroyed, so services can still write to it late. It
// carries over between tests unless cleared.
std::vector<std::string>& Events() {
  static base::NoDestructor<std::vector<std::string>> events;
  return *events;
}

class RecordingService : public KeyedService {
 public:
  // The log entry reads name_, because the parameter has already been moved from.
  explicit RecordingService(std::string name) : name_(std::move(name)) {
    Events().push_back("make " + name_);
  }
  ~RecordingService() override { Events().push_back("destroy " + name_); }
  void Shutdown() override { Events().push_back("shutdown " + name_); }

 private:
  const std::string name_;
};

class LowerFactory : public ProfileKeyedServiceFactory {
 public:
  static LowerFactory* GetInstance() {
    static base::NoDestructor<LowerFactory> instance;
    return instance.get();
  }
  static RecordingService* GetForProfile(Profile* profile) {
    return static_cast<RecordingService*>(
        GetInstance()->GetServiceForProfile(profile, true));
  }
  LowerFactory() : ProfileKeyedServiceFactory("Lower") {}

 private:
  std::unique_ptr<KeyedService> BuildServiceInstanceFor(
      Profile*) const override {
    return std::make_unique<RecordingService>("lower");
  }
  void RegisterProfilePrefs(PrefRegistrySimple* registry) override {
    registry->RegisterBooleanPref("test.lower", true);
  }
};

// Made with the profile; declines profiles whose "test.upper_off" is set.
class UpperFactory : public ProfileKeyedServiceFactory {
 public:
  static UpperFactory* GetInstance() {
    static base::NoDestructor<UpperFactory> instance;
    return instance.get();
  }
  static RecordingService* GetForProfile(Profile* profile) {
    return static_cast<RecordingService*>(
        GetInstance()->GetServiceForProfile(profile, true));
  }
  // The base constructor adds this factory to the manager before the body runs, and only the
  // body's GetInstance call makes the lower factory. That gives a registration order opposite to
  // the dependency order.
  UpperFactory() : ProfileKeyedServiceFactory("Upper") {
    DependsOn(LowerFactory::GetInstance());
  }

 private:
  std::unique_ptr<KeyedService> BuildServiceInstanceFor(
      Profile* profile) const override {
    // Checked before the lower service is looked up, so a declined profile gets neither service
    // and logs nothing.
    if (profile->GetPrefs()->GetBoolean("test.upper_off")) {
      return nullptr;
    }
    // The lower factory does not ask to be created with the profile, so this lookup is what puts
    // "make lower" ahead of "make upper".
    LowerFactory::GetForProfile(profile);
    return std::make_unique<RecordingService>("upper");
  }
  bool ServiceIsCreatedWithBrowserContext() const override { return true; }
  void RegisterProfilePrefs(PrefRegistrySimple* registry) override {
    registry->RegisterBooleanPref("test.upper_off", false);
  }
};

class ProfileKeyedServiceFactoryTest : public testing::Test {
 protected:
  ProfileKeyedServiceFactoryTest() {
    // The upper factory registers first, yet the lower one is ordered first.
    UpperFactory::GetInstance();
    auto prefs = std::make_unique<TestingPrefServiceSimple>();
    // Has to come before the Profile takes the prefs, and after the factories exist, or their
    // prefs would be missing when a builder reads them.
    KeyedServiceDependencyManager::GetInstance()
        ->RegisterProfilePrefsForServices(prefs->registry());
    // Not owned: the profile takes the prefs below, so this pointer is good only while profile_
    // lives.
    prefs_ = prefs.get();
    profile_ = std::make_unique<Profile>(base::FilePath("/profile"),
                                         std::move(prefs), nullptr);
    Events().clear();
  }
  ~ProfileKeyedServiceFactoryTest() override {
    // Runs while profile_ is still alive, since members are destroyed after this body. A test may
    // have destroyed the services already; the factories then hold no entry for the profile.
    KeyedServiceDependencyManager::GetInstance()->DestroyProfileServices(
        profile_.get());
  }

  TestingPrefServiceSimple* prefs_;
  std::unique_ptr<Profile> profile_;
};

TEST_F(ProfileKeyedServiceFactoryTest, MadeAndShutDownInDependencyOrder) {
  EXPECT_TRUE(prefs_->GetBoolean("test.lower"));
  KeyedServiceDependencyManager::GetInstance()->CreateProfileServices(
      profile_.get());
  RecordingService* upper = UpperFactory::GetForProfile(profile_.get());
  ASSERT_TRUE(upper);
  // A second lookup must return the same object and add no second "make upper" to the log.
  EXPECT_EQ(UpperFactory::GetForProfile(profile_.get()), upper);
  KeyedServiceDependencyManager::GetInstance()->DestroyProfileServices(
      profile_.get());
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "make lower", "make upper", "shutdown upper",
                          "shutdown lower", "destroy upper", "destroy lower"}));
}

TEST_F(ProfileKeyedServiceFactoryTest, DeclinedServiceStaysNull) {
  prefs_->SetBoolean("test.upper_off", true);
  KeyedServiceDependencyManager::GetInstance()->CreateProfileServices(
      profile_.get());
  // This lookup finds the null stored during creation, so the builder does not run again.
  EXPECT_FALSE(UpperFactory::GetForProfile(profile_.get()));
  EXPECT_EQ(Events(), std::vector<std::string>{});
}

TEST_F(ProfileKeyedServiceFactoryTest, TestingFactoryReplacesBuilder) {
  LowerFactory::GetForProfile(profile_.get());
  LowerFactory::GetInstance()->SetTestingFactory(
      profile_.get(), base::BindRepeating([](Profile*) {
        // The explicit conversion gives the lambda the return type that TestingFactory names,
        // instead of a pointer to RecordingService.
        return std::unique_ptr<KeyedService>(
            std::make_unique<RecordingService>("fake"));
      }));
  LowerFactory::GetForProfile(profile_.get());
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"make lower", "shutdown lower",
                                      "destroy lower", "make fake"}));
}

}  // namespace
