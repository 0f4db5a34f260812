/*
 * Builds both paths from what the platform reports, without creating them or checking that they
 * exist. Callers must test for an empty path before appending to it.
 */
#include "chrome/browser/welm_captions/caption_models_dir.h"

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/path_service.h"
#include "chrome/common/chrome_paths.h"

namespace {

// The name carries the library's version, so it has to change together with the bundled file.
constexpr char kOnnxRuntimeLibraryName[] = "libonnxruntime.1.31.0.dylib";

}  // namespace

base::FilePath GetCaptionModelsDir() {
  // ForCurrentProcess() needs an initialized command line, hence the check first.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    const base::FilePath for_testing =
        base::CommandLine::ForCurrentProcess()->GetSwitchValuePath(
            kCaptionModelsDirForTestingSwitch);
    if (!for_testing.empty()) {
      return for_testing;
    }
  }
  base::FilePath user_data_dir;
  if (!chrome::GetDefaultUserDataDirectory(&user_data_dir) ||
      user_data_dir.empty()) {
    return base::FilePath();
  }
  return user_data_dir.Append("Captions").Append("models");
}

base::FilePath GetOnnxRuntimeLibraryPath() {
  base::FilePath frameworks;
  if (!base::PathService::Get(base::DIR_FRAMEWORKS, &frameworks) ||
      frameworks.empty()) {
    return base::FilePath();
  }
  return frameworks.Append(kOnnxRuntimeLibraryName);
}
