#include "chrome/browser/welm_captions/caption_models_dir.h"

#include "chrome/common/chrome_paths.h"

base::FilePath GetCaptionModelsDir() {
  base::FilePath user_data_dir;
  if (!chrome::GetDefaultUserDataDirectory(&user_data_dir) ||
      user_data_dir.empty()) {
    return base::FilePath();
  }
  return user_data_dir.Append("Captions").Append("models");
}

base::FilePath GetOnnxRuntimeLibraryPath() {
  return base::FilePath(WELM_ORT_LIBRARY_PATH);
}
