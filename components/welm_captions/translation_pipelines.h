// The translation entry points of the engine: which directions a language pair
// uses, how the source is prepared and the output finished, how two directions
// are chained through English, and the parallel run of a batch of page texts.
// Each entry gives a present empty text when there is nothing to translate and
// none when the translation failed (the caller keeps the untranslated text).
// Called on the page translator's sequence; RunInParallel blocks it while its
// worker threads run.
#ifndef COMPONENTS_WELM_CAPTIONS_TRANSLATION_PIPELINES_H_
#define COMPONENTS_WELM_CAPTIONS_TRANSLATION_PIPELINES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace welm_captions {

class TranslationEngine;

// `caption_language` is 0 Hindi, 1 Tamil, 2 Bengali; `target_index` is 0 none,
// 1 "en", 2 "hi", 3 "ta", 4 "bn".
std::optional<std::string> TranslateCaption(TranslationEngine& engine,
                                            std::string_view text,
                                            int caption_language,
                                            int target_index);

// `indic_language` is 0 Hindi, 1 Tamil, 2 Bengali.
std::optional<std::string> TranslateFromEnglish(TranslationEngine& engine,
                                                std::string_view text,
                                                int indic_language);

std::optional<std::string> TranslateEnglish(TranslationEngine& engine,
                                            std::string_view text,
                                            int target_index);

// A caption-style translation from "hi", "ta", "bn", "en" or "es".
std::optional<std::string> TranslateText(TranslationEngine& engine,
                                         std::string_view text,
                                         std::string_view code,
                                         int target_index);

// A page text between any two supported languages.
std::optional<std::string> TranslatePageText(TranslationEngine& engine,
                                             std::string_view text,
                                             std::string_view source,
                                             std::string_view target);

// Moves the first 112 code points of one script block (except the two dandas)
// onto another; block starts of 0 (no block) or equal blocks keep the text.
std::u16string ConvertScriptBlock(std::u16string_view text,
                                  char16_t from_block,
                                  char16_t to_block);

// TranslatePageText of each text, on the calling thread and up to
// `thread_count` - 1 worker threads started and joined inside the call. The
// models of the pair are loaded first; when one cannot be, only whitespace-only
// texts get (empty) results.
std::vector<std::optional<std::string>> RunInParallel(
    TranslationEngine& engine,
    const std::vector<std::string>& texts,
    const std::string& source,
    const std::string& target,
    int thread_count);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_TRANSLATION_PIPELINES_H_
