// Where the transliteration engine finds the application's assets directory.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_PATHS_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_PATHS_H_

#include <optional>

#include "base/files/file_path.h"

// The application's assets directory: the one set by SetXlitAssetsDirectory,
// else the directory of the running executable; nothing when neither is known.
std::optional<base::FilePath> GetXlitAssetsDirectory();

// Points the engine at another assets directory (the shell, tests); empty
// restores the default.
void SetXlitAssetsDirectory(const base::FilePath& dir);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_PATHS_H_
