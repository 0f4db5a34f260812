#include "components/omnibox/browser/xlit_paths.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "components/omnibox/browser/xlit_engine.h"

namespace {

std::mutex& OverrideLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

base::FilePath& Override() {
  static base::FilePath* dir = new base::FilePath();
  return *dir;
}

base::FilePath& DirectoryOverride() {
  static base::FilePath* dir = new base::FilePath();
  return *dir;
}

}  // namespace

std::optional<base::FilePath> GetXlitAssetsDirectory() {
  {
    std::lock_guard<std::mutex> hold(OverrideLock());
    if (!Override().empty()) {
      return Override();
    }
  }
  std::error_code error;
  std::filesystem::path exe =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) {
    return std::nullopt;
  }
  return base::FilePath(exe.parent_path().string());
}

void SetXlitAssetsDirectory(const base::FilePath& dir) {
  std::lock_guard<std::mutex> hold(OverrideLock());
  Override() = dir;
}

std::optional<base::FilePath> GetXlitDirectory() {
  {
    std::lock_guard<std::mutex> hold(OverrideLock());
    if (!DirectoryOverride().empty()) {
      return DirectoryOverride();
    }
  }
  std::optional<base::FilePath> assets = GetXlitAssetsDirectory();
  if (!assets) {
    return std::nullopt;
  }
  return assets->AppendASCII(kXlitAssetsDirectory);
}

void SetXlitDirectory(const base::FilePath& dir) {
  std::lock_guard<std::mutex> hold(OverrideLock());
  DirectoryOverride() = dir;
}
