/*
 * Resolves the source and build roots from the environment on each call and joins fixture paths
 * onto them, without checking that the result exists.
 */
#include "test/test_paths.h"

#include <cstdlib>

namespace welm::test {
namespace {

base::FilePath FromEnvironment(const char* name, const char* fallback) {
  // A variable that is set but empty counts as unset, so the compiled-in fallback applies.
  const char* value = std::getenv(name);
  return base::FilePath(value && *value ? value : fallback);
}

}  // namespace

base::FilePath GetSourceDir() {
  return FromEnvironment("WELM_SOURCE_DIR", WELM_DEFAULT_SOURCE_DIR);
}

base::FilePath GetBuildDir() {
  return FromEnvironment("WELM_BUILD_DIR", WELM_DEFAULT_BUILD_DIR);
}

base::FilePath GetSourceFixturePath(std::string_view relative) {
  return GetSourceDir().Append(relative);
}

base::FilePath GetBuildFixturePath(std::string_view relative) {
  return GetBuildDir().Append(relative);
}

}  // namespace welm::test
