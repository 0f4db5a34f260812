/*
 * Owns at most one directory, with an empty path_ meaning none. Creating or adopting a directory
 * requires that nothing is owned yet; Delete() and Take() end ownership, after which the
 * destructor does nothing.
 */
#include "base/files/scoped_temp_dir.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {

ScopedTempDir::ScopedTempDir() = default;

ScopedTempDir::ScopedTempDir(ScopedTempDir&& other) noexcept
    : path_(other.Take()) {}

ScopedTempDir& ScopedTempDir::operator=(ScopedTempDir&& other) {
  if (this != &other) {
    // The directory owned so far is deleted before the other's is taken over; if that fails, it is
    // logged and then no longer tracked.
    if (IsValid() && !Delete()) {
      LOG(WARNING) << "Could not delete temp dir " << path_;
    }
    path_ = other.Take();
  }
  return *this;
}

ScopedTempDir::~ScopedTempDir() {
  if (IsValid() && !Delete()) {
    LOG(WARNING) << "Could not delete temp dir " << path_;
  }
}

bool ScopedTempDir::CreateUniqueTempDir() {
  FilePath tmp;
  return GetTempDir(&tmp) && CreateUniqueTempDirUnderPath(tmp);
}

bool ScopedTempDir::CreateUniqueTempDirUnderPath(const FilePath& parent) {
  CHECK(!IsValid());
  return CreateDirectory(parent) &&
         CreateTemporaryDirInDir(parent, "scoped_dir", &path_);
}

bool ScopedTempDir::Set(const FilePath& path) {
  CHECK(!IsValid());
  if (!CreateDirectory(path)) {
    return false;
  }
  path_ = path;
  return true;
}

bool ScopedTempDir::Delete() {
  if (!IsValid()) {
    return false;
  }
  const bool ok = DeletePathRecursively(path_);
  // After a failure path_ is kept, so Delete() can be retried and the destructor tries again.
  if (ok) {
    path_.clear();
  }
  return ok;
}

FilePath ScopedTempDir::Take() {
  return std::exchange(path_, FilePath());
}

const FilePath& ScopedTempDir::GetPath() const {
  CHECK(IsValid()) << "GetPath() called on an invalid ScopedTempDir.";
  return path_;
}

}  // namespace base
