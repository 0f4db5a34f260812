/*
 * Runs a real AppController against a temporary Frameworks directory, where a test places fixture
 * code, a broken file, a link or nothing at all. Launching the application or calling
 * welmStartUpdater directly then makes the controller look there, and the test judges the outcome
 * by the updater pointer, the menu item's state and the captured log. Where the framework loads,
 * hooks exported by the fixture tell what the application did with it. The framework has to be in
 * place before the updater is started.
 */
#include "chrome/browser/welm_shell_additions/welm_app_updates.h"

#include <unistd.h>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/native_library.h"
#include "base/path_service.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/app_controller_mac.h"
#include "gtest/gtest.h"
#include "third_party/welm_updater/welm_updater.h"

namespace {

// An application bundle whose Frameworks directory is a fresh temporary
// directory.
class WelmAppUpdatesTest : public testing::Test {
 protected:
  void SetUp() override {
    // A second temporary directory beside the overridden one, so code put here lies outside
    // Frameworks.
    ASSERT_TRUE(outside_.CreateUniqueTempDir());
    // The override member already exists when SetUp runs, so the lookup yields the temporary
    // directory and not the real one.
    frameworks_ = frameworks_override_dir();
    bundle_ = frameworks_.Append(kWelmUpdaterFrameworkBundle);
  }

  base::FilePath frameworks_override_dir() {
    base::FilePath path;
    // EXPECT and not ASSERT: gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(base::PathService::Get(base::DIR_FRAMEWORKS, &path));
    return path;
  }

  // Ships |code| as the framework's executable.
  void ShipFramework(const base::FilePath& code) {
    ASSERT_TRUE(base::CreateDirectory(bundle_));
    ASSERT_TRUE(
        base::CopyFile(code, bundle_.Append(kWelmUpdaterFrameworkName)));
  }

  // A hook of the loaded framework copy, to see what the application did with
  // it.
  template <typename T>
  T Hook(const char* name) {
    base::NativeLibraryLoadError error;
    // Loading a path that is already loaded gives the same image again, so the hooks read the
    // state that the application's own calls changed. The handle is not closed, which keeps the
    // image and its counters in place for later calls, even after an AppController has gone.
    base::NativeLibrary library = base::LoadNativeLibrary(
        bundle_.Append(kWelmUpdaterFrameworkName), &error);
    EXPECT_TRUE(library) << error.ToString();
    return reinterpret_cast<T>(
        base::GetFunctionPointerFromNativeLibrary(library, name));
  }
  // The unnamed int only picks this overload: Hook("X", 0) lands here and calls the hook, while
  // Hook<T>("X") returns the function pointer for the caller to call.
  int Hook(const char* name, int) { return Hook<int (*)()>(name)(); }

  bool CheckItemEnabled() {
    // The menu is refreshed first, so that the state read below is the current one.
    controller_.menuNeedsUpdate();
    MenuItem* item = controller_.applicationMenu()->ItemWithAction(
        kWelmCheckForUpdatesAction);
    // A missing item counts as disabled, so a false result does not tell the two apart.
    return item && item->enabled();
  }

  // Members are built in this order and destroyed in reverse. The override and the log capture
  // therefore stand before the controller is constructed and outlast it; moving controller_ up
  // would let it run without them.
  base::ScopedPathOverride frameworks_override_{base::DIR_FRAMEWORKS};
  base::ScopedTempDir outside_;
  base::FilePath frameworks_;
  base::FilePath bundle_;
  base::test::ScopedLogCapture log_;
  AppController controller_;
};

TEST_F(WelmAppUpdatesTest, CheckItemFollowsTheAboutItem) {
  const auto& items = controller_.applicationMenu()->items();
  // Fatal, because the lines below index the first two items.
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0]->action(), AppController::kAboutAction);
  EXPECT_EQ(items[1]->action(), kWelmCheckForUpdatesAction);
  EXPECT_EQ(items[1]->title(), kWelmCheckForUpdatesTitle);
}

// No bundle directory exists here, which counts as a build without the updater and logs nothing. A
// bundle that exists but cannot be loaded is an error instead, as later tests check.
TEST_F(WelmAppUpdatesTest, MissingFrameworkLeavesItemDisabledSilently) {
  controller_.applicationDidFinishLaunching();
  EXPECT_EQ(controller_.welmUpdaterForTesting(), nullptr);
  EXPECT_FALSE(CheckItemEnabled());
  EXPECT_TRUE(log_.Messages().empty());

  MenuItem* item =
      controller_.applicationMenu()->ItemWithAction(kWelmCheckForUpdatesAction);
  // The disabled item refuses to send its action. The direct call after it skips that guard and
  // passes if the handler returns normally without an updater.
  EXPECT_FALSE(controller_.sendActionFromMenuItem(item));
  controller_.welmCheckForUpdates(item);
}

TEST_F(WelmAppUpdatesTest, LaunchStartsTheUpdaterOnce) {
  ShipFramework(base::FilePath(WELM_UPDATER_FIXTURE_PATH));
  controller_.applicationDidFinishLaunching();
  ASSERT_NE(controller_.welmUpdaterForTesting(), nullptr);
  EXPECT_TRUE(CheckItemEnabled());
  // The hooks show how the one controller was created: with the starting flag set and with null
  // delegates.
  EXPECT_EQ(Hook("WelmUpdaterFixtureCreatedControllers", 0), 1);
  EXPECT_TRUE(Hook<bool (*)()>("WelmUpdaterFixtureLastStartingUpdater")());
  EXPECT_TRUE(Hook<bool (*)()>("WelmUpdaterFixtureLastDelegatesNull")());

  WelmUpdaterController* first = controller_.welmUpdaterForTesting();
  // A second start must keep the first controller. The pointer shows that it was not replaced, the
  // creation count that no further one was made.
  controller_.welmStartUpdater();
  EXPECT_EQ(controller_.welmUpdaterForTesting(), first);
  EXPECT_EQ(Hook("WelmUpdaterFixtureCreatedControllers", 0), 1);
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(WelmAppUpdatesTest, ChoosingTheItemChecksOnceWithItAsSender) {
  ShipFramework(base::FilePath(WELM_UPDATER_FIXTURE_PATH));
  controller_.applicationDidFinishLaunching();
  MenuItem* item =
      controller_.applicationMenu()->ItemWithAction(kWelmCheckForUpdatesAction);
  ASSERT_TRUE(controller_.sendActionFromMenuItem(item));
  EXPECT_EQ(Hook("WelmUpdaterFixtureChecks", 0), 1);
  // The sender that reaches the framework must be the very menu item, compared by address.
  EXPECT_EQ(Hook<void* (*)()>("WelmUpdaterFixtureLastSender")(), item);
}

TEST_F(WelmAppUpdatesTest, ControllerIsReleasedWithTheAppController) {
  ShipFramework(base::FilePath(WELM_UPDATER_FIXTURE_PATH));
  {
    // A local controller, so that the end of the block destroys it while the test goes on. The
    // fixture's own controller_ is never started here and adds nothing to the live count, which
    // goes from 1 to 0.
    AppController controller;
    controller.welmStartUpdater();
    EXPECT_EQ(Hook("WelmUpdaterFixtureLiveControllers", 0), 1);
  }
  EXPECT_EQ(Hook("WelmUpdaterFixtureLiveControllers", 0), 0);
}

TEST_F(WelmAppUpdatesTest, FrameworkThatFailsToLoadLogsOneError) {
  ASSERT_TRUE(base::CreateDirectory(bundle_));
  // The file exists but is plain text, so the loader itself rejects it. Exactly one message in the
  // whole log is expected.
  ASSERT_TRUE(
      base::WriteFile(bundle_.Append(kWelmUpdaterFrameworkName), "not code"));
  controller_.applicationDidFinishLaunching();
  EXPECT_EQ(controller_.welmUpdaterForTesting(), nullptr);
  EXPECT_FALSE(CheckItemEnabled());
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_TRUE(
      log_.Contains(logging::LOGGING_ERROR, "WelmUpdater did not load: "));
}

TEST_F(WelmAppUpdatesTest, BundleWithoutExecutableLogsOneError) {
  // Only the directory is made. Unlike a missing bundle, this is reported.
  ASSERT_TRUE(base::CreateDirectory(bundle_));
  controller_.welmStartUpdater();
  EXPECT_EQ(controller_.welmUpdaterForTesting(), nullptr);
  EXPECT_EQ(log_.Count("WelmUpdater did not load: "), 1u);
}

TEST_F(WelmAppUpdatesTest, MissingControllerClassLeavesNoUpdaterSilently) {
  // This fixture is code that loads but gives no updater; the log must stay empty, in contrast to
  // a load failure.
  ShipFramework(base::FilePath(WELM_UPDATER_FIXTURE_WITHOUT_CLASS_PATH));
  controller_.welmStartUpdater();
  EXPECT_EQ(controller_.welmUpdaterForTesting(), nullptr);
  EXPECT_FALSE(CheckItemEnabled());
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(WelmAppUpdatesTest, RefusesCodeOutsideTheFrameworksDirectory) {
  const base::FilePath outside_code = outside_.GetPath().Append("code");
  // The same fixture that loads in other tests, so its location is the one reason left to refuse
  // it.
  ASSERT_TRUE(
      base::CopyFile(base::FilePath(WELM_UPDATER_FIXTURE_PATH), outside_code));
  ASSERT_TRUE(base::CreateDirectory(bundle_));
  // The link itself sits inside the bundle. A check of the unresolved path would accept it, so the
  // controller has to judge the link's target.
  ASSERT_EQ(symlink(outside_code.value().c_str(),
                    bundle_.Append(kWelmUpdaterFrameworkName).value().c_str()),
            0);
  controller_.welmStartUpdater();
  EXPECT_EQ(controller_.welmUpdaterForTesting(), nullptr);
  EXPECT_TRUE(log_.Contains(logging::LOGGING_ERROR,
                            "WelmUpdater did not load: its executable lies "
                            "outside the application's Frameworks directory"));
}

TEST_F(WelmAppUpdatesTest, LinksInsideTheFrameworksDirectoryAreFollowed) {
  // The layout of a real framework bundle: the executable links into its
  // version directory.
  const base::FilePath version = bundle_.Append("Versions").Append("A");
  ASSERT_TRUE(base::CreateDirectory(version));
  ASSERT_TRUE(base::CopyFile(base::FilePath(WELM_UPDATER_FIXTURE_PATH),
                             version.Append(kWelmUpdaterFrameworkName)));
  // A relative target is resolved from the directory that holds the link, here the bundle, so the
  // code stays under Frameworks. Its last part must equal the name given to the copy above, or the
  // link leads nowhere.
  ASSERT_EQ(symlink("Versions/A/WelmUpdater",
                    bundle_.Append(kWelmUpdaterFrameworkName).value().c_str()),
            0);
  controller_.welmStartUpdater();
  EXPECT_NE(controller_.welmUpdaterForTesting(), nullptr);
}

}  // namespace
