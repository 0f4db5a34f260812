/*
 * Runs one page translation with an engine that lives only for the call, turning the pipeline's
 * optional result into a bool and an output string. The pair is checked first, so an unsupported
 * one returns false without loading the runtime.
 */
#include "components/welm_captions/translation_shell_command.h"

#include <memory>
#include <optional>

#include "base/logging.h"
#include "components/welm_captions/translation_engine.h"
#include "components/welm_captions/translation_pipelines.h"

namespace welm_captions {

bool TranslateForShell(const base::FilePath& models_dir,
                       const base::FilePath& ort_path,
                       const std::string& source,
                       const std::string& target,
                       const std::string& text,
                       std::string* out) {
  // Cleared before the first check, so every failing return leaves it empty.
  out->clear();
  if (DirectionsForPair(source, target).empty()) {
    LOG(ERROR) << "Welm translation: no translation from \"" << source
               << "\" to \"" << target << "\"";
    return false;
  }
  std::unique_ptr<TranslationEngine> engine =
      TranslationEngine::Create(models_dir, ort_path, /*intra_op_threads=*/1);
  if (!engine) {
    LOG(ERROR) << "Welm translation: the runtime could not be loaded from "
               << ort_path.value();
    return false;
  }
  std::optional<std::string> translated =
      TranslatePageText(*engine, text, source, target);
  // A present empty result, as for a blank text, passes this check and counts as success.
  if (!translated) {
    return false;
  }
  *out = std::move(*translated);
  return true;
}

}  // namespace welm_captions
