/*
 * Resolves integer keys to paths from process-wide state: a map of overrides and an ordered list
 * of providers, both guarded by one mutex. A lookup takes an override if there is one, and
 * otherwise asks each provider whose key range covers the key until one gives a non-empty path.
 * The built-in provider starts out in the list, and later registrations go in front of it.
 */
#include "base/path_service.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <mutex>
#include <vector>

#include "base/check.h"
#include "base/files/file_util.h"

namespace base {
namespace {

FilePath ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink() does not terminate the string, so the path is built from the returned length.
  // Failure gives an empty path, which the callers turn into false.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) {
    return FilePath();
  }
  return FilePath(std::string_view(buffer, static_cast<size_t>(length)));
}

FilePath DirFromEnvOrCurrent(const char* variable) {
  // A variable set to an empty string counts as unset and falls back to the current directory.
  if (const char* value = getenv(variable); value && *value) {
    return FilePath(value);
  }
  FilePath current;
  GetCurrentDirectory(&current);
  return current;
}

bool BasePathProvider(int key, FilePath* result) {
  switch (key) {
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case FILE_EXE:
    case FILE_MODULE: {
      FilePath exe = ExecutablePath();
      if (exe.empty()) {
        return false;
      }
      *result = exe;
      return true;
    }
    case DIR_EXE:
    case DIR_MODULE:
    case DIR_ASSETS:
    // These four keys share one answer, the executable's directory, until one of them is
    // overridden.
    case DIR_FRAMEWORKS: {
      FilePath exe = ExecutablePath();
      if (exe.empty()) {
        return false;
      }
      *result = exe.DirName();
      return true;
    }
    case DIR_TEMP:
      return GetTempDir(result);
    case DIR_HOME:
      *result = GetHomeDir();
      return true;
    case DIR_SRC_TEST_DATA_ROOT:
      *result = DirFromEnvOrCurrent("WELM_SOURCE_DIR");
      return true;
    case DIR_GEN_TEST_DATA_ROOT:
      *result = DirFromEnvOrCurrent("WELM_BUILD_DIR");
      return true;
    default:
      return false;
  }
}

struct Provider {
  PathService::ProviderFunc func;
  int key_start;
  int key_end;
};

struct PathData {
  // Guards both containers below.
  std::mutex lock;
  std::map<int, FilePath> overrides;
  std::vector<Provider> providers{{&BasePathProvider, PATH_START, PATH_END}};
};

PathData& GetPathData() {
  // Never deleted, so paths can still be looked up while static objects are destroyed at exit.
  static PathData* data = new PathData();
  return *data;
}

}  // namespace

bool PathService::Get(int key, FilePath* path) {
  PathData& data = GetPathData();
  std::vector<Provider> providers;
  {
    std::lock_guard<std::mutex> guard(data.lock);
    const auto it = data.overrides.find(key);
    if (it != data.overrides.end()) {
      *path = it->second;
      return true;
    }
    // Copied because RegisterProvider() may insert into the vector, and so invalidate its
    // iterators, once the lock is released. It also lets a provider call back into PathService
    // without deadlock.
    providers = data.providers;
  }
  // Providers may block on the file system; they run without the lock.
  for (const Provider& provider : providers) {
    if (key < provider.key_start || key >= provider.key_end) {
      continue;
    }
    FilePath result;
    // Success with an empty path counts as not knowing the key, and the next provider is asked.
    // The local result keeps the caller's path untouched until there is an answer.
    if (provider.func(key, &result) && !result.empty()) {
      *path = result;
      return true;
    }
  }
  return false;
}

FilePath PathService::CheckedGet(int key) {
  FilePath path;
  CHECK(Get(key, &path)) << "Failed to get the path for " << key;
  return path;
}

bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, false, true);
}

bool PathService::OverrideAndCreateIfNeeded(int key,
                                            const FilePath& path,
                                            bool is_absolute,
                                            bool create) {
  FilePath file_path = path;
  // The directory is created before the path is made absolute, so that resolution can find it on
  // disk. A failure here leaves any earlier override in place.
  if (create && !PathExists(file_path) && !CreateDirectory(file_path)) {
    return false;
  }
  if (!is_absolute && !file_path.IsAbsolute()) {
    FilePath absolute = MakeAbsoluteFilePath(file_path);
    if (absolute.empty()) {
      FilePath current;
      if (!GetCurrentDirectory(&current)) {
        return false;
      }
      // Fallback for a path that did not resolve: with /work as current directory, out/a becomes
      // /work/out/a.
      absolute = current.Append(file_path);
    }
    file_path = absolute;
  }
  PathData& data = GetPathData();
  // Taken only now, so the file system work above never holds up other lookups. A second override
  // of the same key replaces the first.
  std::lock_guard<std::mutex> guard(data.lock);
  data.overrides[key] = file_path;
  return true;
}

bool PathService::RemoveOverrideForTests(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  return data.overrides.erase(key) > 0;
}

bool PathService::IsOverriddenForTesting(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  return data.overrides.count(key) > 0;
}

void PathService::RegisterProvider(ProviderFunc provider,
                                   int key_start,
                                   int key_end) {
  // The end is exclusive, so a single key k is registered as k, k + 1; equal bounds would cover
  // nothing.
  DCHECK_LT(key_start, key_end);
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  // Newer providers are asked first, as on the platform.
  data.providers.insert(data.providers.begin(),
                        Provider{provider, key_start, key_end});
}

}  // namespace base
