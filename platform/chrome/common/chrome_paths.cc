/*
 * Works out the default user-data directory from the environment and, once RegisterPathProvider
 * has run, answers the path service's DIR_USER_DATA key with it.
 */
#include "chrome/common/chrome_paths.h"

#include <string>

#include "base/environment.h"
#include "base/path_service.h"

namespace chrome {
namespace {

bool PathProvider(int key, base::FilePath* result) {
  if (key != DIR_USER_DATA) {
    return false;
  }
  return GetDefaultUserDataDirectory(result);
}

}  // namespace

bool GetDefaultUserDataDirectory(base::FilePath* result) {
  auto env = base::Environment::Create();
  std::string base_dir;
  // A variable that is set but empty counts as unset, so HOME is tried next; if that fails too,
  // *result is left untouched.
  if (env->GetVar("XDG_CONFIG_HOME", &base_dir) && !base_dir.empty()) {
    *result = base::FilePath(base_dir).Append("welm");
    return true;
  }
  std::string home;
  if (env->GetVar("HOME", &home) && !home.empty()) {
    *result = base::FilePath(home).Append(".config").Append("welm");
    return true;
  }
  return false;
}

void RegisterPathProvider() {
  base::PathService::RegisterProvider(&PathProvider, PATH_START, PATH_END);
}

}  // namespace chrome
