// Stand-in for the platform's chrome path keys: the user-data directory and the default one.
#ifndef CHROME_COMMON_CHROME_PATHS_H_
#define CHROME_COMMON_CHROME_PATHS_H_

#include "base/files/file_path.h"

namespace chrome {

enum {
  PATH_START = 1000,
  DIR_USER_DATA = PATH_START,  // The user-data directory of this run.
  PATH_END
};

// The product's default user-data directory: the per-user application-data directory joined with
// the product's directory name ("$XDG_CONFIG_HOME/welm", else "~/.config/welm"). False when it cannot
// be determined.
bool GetDefaultUserDataDirectory(base::FilePath* result);

// Registers DIR_USER_DATA with the path service, defaulting to the default user-data directory.
void RegisterPathProvider();

}  // namespace chrome

#endif  // CHROME_COMMON_CHROME_PATHS_H_
