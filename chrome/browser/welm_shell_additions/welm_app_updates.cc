#include "chrome/browser/welm_shell_additions/welm_app_updates.h"

#include <string>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/native_library.h"
#include "base/path_service.h"
#include "chrome/browser/app_controller_mac.h"
#include "third_party/welm_updater/welm_updater.h"

namespace {

// An instance of the framework's standard updater controller. The framework's
// code stays loaded for the rest of the process, as a loaded bundle does: the
// framework may leave work running.
class FrameworkUpdaterController : public WelmUpdaterController {
 public:
  FrameworkUpdaterController(const WelmUpdaterControllerClass* controller_class,
                             void* instance)
      : controller_class_(controller_class), instance_(instance) {}
  FrameworkUpdaterController(const FrameworkUpdaterController&) = delete;
  FrameworkUpdaterController& operator=(const FrameworkUpdaterController&) =
      delete;
  ~FrameworkUpdaterController() override {
    controller_class_->release(instance_);
  }

  void checkForUpdates(MenuItem* sender) override {
    controller_class_->check_for_updates(instance_, sender);
  }

 private:
  const WelmUpdaterControllerClass* const controller_class_;
  void* const instance_;
};

// Loads the framework's code by its full path, and only when that path, with
// links resolved, lies inside the application's own Frameworks directory. Null
// with |error| set on failure.
base::NativeLibrary LoadFrameworkCode(const base::FilePath& frameworks,
                                      const base::FilePath& bundle,
                                      std::string* error) {
  const base::FilePath code =
      base::MakeAbsoluteFilePath(bundle.Append(kWelmUpdaterFrameworkName));
  if (code.empty()) {
    *error = "its executable could not be located";
    return nullptr;
  }
  if (!base::MakeAbsoluteFilePath(frameworks).IsParent(code)) {
    *error =
        "its executable lies outside the application's Frameworks directory";
    return nullptr;
  }
  base::NativeLibraryLoadError load_error;
  base::NativeLibrary library = base::LoadNativeLibrary(code, &load_error);
  if (!library) {
    *error = load_error.ToString();
  }
  return library;
}

}  // namespace

void AppController::welmStartUpdater() {
  if (welmUpdater_) {
    return;
  }
  base::FilePath frameworks;
  if (!base::PathService::Get(base::DIR_FRAMEWORKS, &frameworks) ||
      !frameworks.IsAbsolute()) {
    return;
  }
  const base::FilePath bundle = frameworks.Append(kWelmUpdaterFrameworkBundle);
  if (!base::DirectoryExists(bundle)) {
    return;
  }
  std::string error;
  base::NativeLibrary library = LoadFrameworkCode(frameworks, bundle, &error);
  if (!library) {
    LOG(ERROR) << kWelmUpdaterFrameworkName << " did not load: " << error;
    return;
  }
  const auto* controller_class = static_cast<const WelmUpdaterControllerClass*>(
      base::GetFunctionPointerFromNativeLibrary(
          library, kWelmStandardUpdaterControllerClassName));
  if (!controller_class) {
    return;
  }
  void* instance = controller_class->init_with_starting_updater(
      /*starting_updater=*/true, /*updater_delegate=*/nullptr,
      /*user_driver_delegate=*/nullptr);
  if (!instance) {
    return;
  }
  welmUpdater_ =
      std::make_unique<FrameworkUpdaterController>(controller_class, instance);
}

void AppController::welmCheckForUpdates(MenuItem* sender) {
  if (welmUpdater_) {
    welmUpdater_->checkForUpdates(sender);
  }
}
