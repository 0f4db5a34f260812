// The shell's road into the translation engine: one page-style translation of
// a text with the models of a models directory. Builds an engine for the call
// and destroys it before returning; blocks while the models load and decode.
#ifndef COMPONENTS_WELM_CAPTIONS_TRANSLATION_SHELL_COMMAND_H_
#define COMPONENTS_WELM_CAPTIONS_TRANSLATION_SHELL_COMMAND_H_

#include <string>

#include "base/files/file_path.h"

namespace welm_captions {

// Translates `text` from `source` to `target` (language codes, as page
// translation takes them). True with the translation in `out` (empty when
// there is nothing to translate, such as a pair without a direction); false
// with `out` emptied when the runtime or a model cannot be loaded or decoding
// gave no result (the reason is logged).
bool TranslateForShell(const base::FilePath& models_dir,
                       const base::FilePath& ort_path,
                       const std::string& source,
                       const std::string& target,
                       const std::string& text,
                       std::string* out);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_TRANSLATION_SHELL_COMMAND_H_
