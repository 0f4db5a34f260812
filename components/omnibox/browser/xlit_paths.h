// Where the transliteration engine finds the application's assets directory.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_PATHS_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_PATHS_H_

#include <optional>

#include "base/files/file_path.h"

// The application's assets directory: the one set by SetXlitAssetsDirectory,
// else the path service's assets directory; nothing when neither is known.
std::optional<base::FilePath> GetXlitAssetsDirectory();

// Points the engine at another assets directory (the shell, tests); empty
// restores the default.
void SetXlitAssetsDirectory(const base::FilePath& dir);

// The directory the engine loads its model and word list from: the one set by
// SetXlitDirectory, else "indicxlit" in the assets directory.
std::optional<base::FilePath> GetXlitDirectory();

// Points the engine at a directory holding its model and word list (the
// shell's --xlit-dir); empty restores the default.
void SetXlitDirectory(const base::FilePath& dir);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_PATHS_H_
