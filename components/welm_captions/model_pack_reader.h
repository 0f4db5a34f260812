// Reads the model files of one model directory, keeping each file's bytes for
// the reader's lifetime so that a file is read at most once. Used by one
// sequence at a time.
#ifndef COMPONENTS_WELM_CAPTIONS_MODEL_PACK_READER_H_
#define COMPONENTS_WELM_CAPTIONS_MODEL_PACK_READER_H_

#include <map>
#include <optional>
#include <span>
#include <string>

#include "base/files/file_path.h"

namespace welm_captions {

class ModelPackReader {
 public:
  explicit ModelPackReader(base::FilePath directory);
  ModelPackReader(const ModelPackReader&) = delete;
  ModelPackReader& operator=(const ModelPackReader&) = delete;
  virtual ~ModelPackReader();

  // The whole file, valid as long as the reader lives; none when it cannot be
  // read (a later call tries again).
  virtual std::optional<std::span<const char>> ReadFile(
      const std::string& name);

  // The directory joined with `name`, when that path exists.
  virtual std::optional<base::FilePath> PathIfExists(
      const std::string& name) const;

  const base::FilePath& directory() const { return directory_; }

 private:
  const base::FilePath directory_;
  std::map<std::string, std::string> cache_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_MODEL_PACK_READER_H_
