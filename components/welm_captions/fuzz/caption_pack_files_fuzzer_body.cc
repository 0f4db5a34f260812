/*
 * Feeds one fuzz input to one of three text readers, chosen by its first byte, and checks what the
 * reader promises about anything it accepts. The files are set in an in-memory reader. Accepted
 * languages also go through a short decode, which exercises the id lists against rows of matching
 * width.
 */
#include "components/welm_captions/fuzz/caption_pack_files_fuzzer_body.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/check.h"
#include "components/welm_captions/ctc_speech_engine.h"
#include "components/welm_captions/fuzz/fuzz_model_pack_reader.h"
#include "components/welm_captions/log_mel_front_end.h"
#include "components/welm_captions/spoken_language_id.h"

namespace welm_captions {

bool CaptionPackFilesFuzzOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return false;
  }
  const std::string_view file(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  FuzzModelPackReader reader;
  switch (data[0] % 3) {
    case 0: {
      reader.Set("engine.json", std::string(file));
      std::optional<EngineConfig> config = ReadEngineConfig(reader);
      if (config) {
        // The blank is later used as an index into token lists, so a negative one must not get
        // through.
        CHECK_GE(config->blank, 0);
      }
      return config.has_value();
    }
    case 1: {
      const std::vector<std::string> labels = ParseLidLabels(file);
      for (const std::string& label : labels) {
        CHECK(!label.empty());
        CHECK(label.find('\n') == std::string::npos);
      }
      return !labels.empty();
    }
    default: {
      // Without a NUL the search gives npos, which is cut to the full size: the whole input is the
      // vocabulary and no mask file is set.
      const size_t split = std::min(file.find('\0'), file.size());
      reader.Set("vocab.json", std::string(file.substr(0, split)));
      if (split < file.size()) {
        reader.Set("language_masks.json", std::string(file.substr(split + 1)));
      }
      // Byte 11 selects this branch (11 % 3 is 2) and gives blank 3 (11 / 3 is 3).
      const int32_t blank = data[0] / 3 % 4;
      std::optional<std::map<std::string, CtcSpeechEngine::Language>>
          languages = ReadCtcLanguages(reader, blank);
      if (!languages) {
        return false;
      }
      CHECK(!languages->empty());
      for (const auto& [code, language] : *languages) {
        CHECK_EQ(language.allowed_ids.size(), language.tokens.size());
        CHECK_GT(language.tokens.size(), static_cast<size_t>(blank));
        CHECK(std::is_sorted(language.allowed_ids.begin(),
                             language.allowed_ids.end()));
        // A decode over rows that hold every allowed id stays in bounds.
        const int64_t width = language.allowed_ids.back() + 1;
        // Ids follow mask positions, so a long mask could ask for very wide rows; the limit keeps
        // the buffer to 8192 floats.
        if (width <= 4096) {
          std::vector<float> rows(static_cast<size_t>(width) * 2, 0.0f);
          // The first row picks the last allowed id, the highest column read; the second is all
          // ties and picks the first. The text is dropped, as only the memory accesses matter.
          rows[language.allowed_ids.back()] = 1.0f;
          CtcGreedyDecode(rows.data(), 2, width, language, blank);
        }
      }
      return true;
    }
  }
}

}  // namespace welm_captions
