/*
 * Resolves the engine's two directories, trying process-wide overrides first and the path service
 * last. One mutex guards both overrides. GetXlitDirectory falls back through
 * GetXlitAssetsDirectory, so an assets override also moves the model directory unless that has an
 * override of its own.
 */
#include "components/omnibox/browser/xlit_paths.h"

#include <mutex>

#include "base/base_paths.h"
#include "base/path_service.h"

#include "components/omnibox/browser/xlit_engine.h"

namespace {

std::mutex& OverrideLock() {
  // Never deleted, so the mutex, like the paths below, stays usable while static objects are
  // destroyed at exit.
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
  base::FilePath assets;
  if (!base::PathService::Get(base::DIR_ASSETS, &assets) || assets.empty()) {
    return std::nullopt;
  }
  return assets;
}

void SetXlitAssetsDirectory(const base::FilePath& dir) {
  std::lock_guard<std::mutex> hold(OverrideLock());
  Override() = dir;
}

std::optional<base::FilePath> GetXlitDirectory() {
  {
    // The inner braces drop the lock before GetXlitAssetsDirectory takes it again: std::mutex is
    // not recursive, so holding it across that call could deadlock.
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
