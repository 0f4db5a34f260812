/*
 * Replaces a PathService key's path and puts back the earlier override on destruction. Each
 * constructor saves the earlier state before overriding, or it would save its own path instead.
 */
#include "base/test/scoped_path_override.h"

#include "base/check.h"
#include "base/path_service.h"

namespace base {

ScopedPathOverride::ScopedPathOverride(int key) : key_(key) {
  SaveOriginal();
  CHECK(temp_dir_.CreateUniqueTempDir());
  CHECK(PathService::Override(key, temp_dir_.GetPath()));
}

ScopedPathOverride::ScopedPathOverride(int key, const FilePath& path)
    : key_(key) {
  SaveOriginal();
  CHECK(PathService::Override(key, path));
}

ScopedPathOverride::ScopedPathOverride(int key,
                                       const FilePath& path,
                                       bool is_absolute,
                                       bool create)
    : key_(key) {
  SaveOriginal();
  CHECK(PathService::OverrideAndCreateIfNeeded(key, path, is_absolute, create));
}

ScopedPathOverride::~ScopedPathOverride() {
  PathService::RemoveOverrideForTests(key_);
  // Empty when the key had no override, in which case removal is enough. The saved path is
  // reapplied as absolute and without creating a directory.
  if (original_override_) {
    PathService::OverrideAndCreateIfNeeded(key_, *original_override_, true,
                                           false);
  }
}

void ScopedPathOverride::SaveOriginal() {
  if (PathService::IsOverriddenForTesting(key_)) {
    FilePath original;
    PathService::Get(key_, &original);
    original_override_ = original;
  }
}

}  // namespace base
