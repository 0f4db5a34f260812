// A model directory held in memory, for feeding fuzz inputs to the readers of
// model files.
#ifndef COMPONENTS_WELM_CAPTIONS_FUZZ_FUZZ_MODEL_PACK_READER_H_
#define COMPONENTS_WELM_CAPTIONS_FUZZ_FUZZ_MODEL_PACK_READER_H_

#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "components/welm_captions/model_pack_reader.h"

namespace welm_captions {

// Serves named files out of memory, so that a fuzz input reaches code that reads through ReadFile
// with no file on disk. ReadFile lends a view of the bytes that Set stored, so a view is valid
// only until the same name is set again or the reader is destroyed.
class FuzzModelPackReader : public ModelPackReader {
 public:
  FuzzModelPackReader() : ModelPackReader(base::FilePath()) {}

  void Set(const std::string& name, std::string bytes) {
    files_[name] = std::move(bytes);
  }

  std::optional<std::span<const char>> ReadFile(
      const std::string& name) override {
    auto it = files_.find(name);
    if (it == files_.end()) {
      return std::nullopt;
    }
    return std::span<const char>(it->second.data(), it->second.size());
  }
  // Gives no path even for a name that was set, since no file lies behind the bytes.
  std::optional<base::FilePath> PathIfExists(
      const std::string& name) const override {
    return std::nullopt;
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_FUZZ_FUZZ_MODEL_PACK_READER_H_
