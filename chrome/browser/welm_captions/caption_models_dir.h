// Where the speech utility process finds its files: the captions models
// directory (the default user-data directory joined with "Captions" and
// "models") and the ONNX Runtime library.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_DIR_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_DIR_H_

#include "base/files/file_path.h"

// Empty when the default user-data directory cannot be determined. A user-data
// directory given on the command line does not change it.
base::FilePath GetCaptionModelsDir();

// The ONNX Runtime library the speech utility process loads. The application
// bundle keeps it in its Frameworks directory; this Linux build has no bundle
// and uses the library the build was set up with.
base::FilePath GetOnnxRuntimeLibraryPath();

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_DIR_H_
