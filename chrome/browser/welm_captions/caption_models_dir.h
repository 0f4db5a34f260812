// Where the speech utility process finds its files: the captions models
// directory (the default user-data directory joined with "Captions" and
// "models") and the ONNX Runtime library in the Frameworks directory.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_DIR_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_DIR_H_

#include "base/files/file_path.h"

// Names the models directory in test builds (this build is one).
inline constexpr char kCaptionModelsDirForTestingSwitch[] =
    "welm-captions-models-dir-for-testing";

// Empty when the default user-data directory cannot be determined. A user-data
// directory given on the command line does not change it; the test switch
// does.
base::FilePath GetCaptionModelsDir();

// The ONNX Runtime library the speech utility process loads, in the
// application's Frameworks directory; empty when that cannot be determined.
base::FilePath GetOnnxRuntimeLibraryPath();

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_DIR_H_
