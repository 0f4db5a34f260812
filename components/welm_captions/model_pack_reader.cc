/*
 * Serves named files from one model directory, caching the bytes of successful reads and checking
 * paths without touching that cache.
 */
#include "components/welm_captions/model_pack_reader.h"

#include <utility>

#include "base/files/file_util.h"

namespace welm_captions {

ModelPackReader::ModelPackReader(base::FilePath directory)
    : directory_(std::move(directory)) {}

ModelPackReader::~ModelPackReader() = default;

std::optional<std::span<const char>> ModelPackReader::ReadFile(
    const std::string& name) {
  auto it = cache_.find(name);
  if (it == cache_.end()) {
    std::string bytes;
    if (!base::ReadFileToString(directory_.Append(name), &bytes)) {
      return std::nullopt;
    }
    // A std::map does not move its nodes on insertion, so spans returned for other files stay
    // valid as the cache grows.
    it = cache_.emplace(name, std::move(bytes)).first;
  }
  return std::span<const char>(it->second.data(), it->second.size());
}

std::optional<base::FilePath> ModelPackReader::PathIfExists(
    const std::string& name) const {
  base::FilePath path = directory_.Append(name);
  if (!base::PathExists(path)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace welm_captions
