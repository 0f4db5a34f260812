// Stand-in for the platform's base path keys for PathService.
#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

namespace base {

enum BasePathKey {
  PATH_START = 0,

  DIR_CURRENT,  // The current working directory.
  DIR_EXE,      // The directory of the running executable.
  DIR_MODULE,   // The directory of the module holding this code (the executable
                // here).
  DIR_ASSETS,   // Where bundled resources sit (DIR_MODULE here).
  DIR_TEMP,     // The temporary directory.
  DIR_HOME,     // The user's home directory.
  // The application's Frameworks directory, where runtime-loaded libraries sit.
  // Defaults to DIR_EXE; the launcher overrides it.
  DIR_FRAMEWORKS,
  FILE_EXE,     // The running executable.
  FILE_MODULE,  // The module holding this code.
  // Test data: the source tree and the build tree ($WELM_SOURCE_DIR /
  // $WELM_BUILD_DIR when set, else the current directory).
  DIR_SRC_TEST_DATA_ROOT,
  DIR_GEN_TEST_DATA_ROOT,

  PATH_END
};

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
