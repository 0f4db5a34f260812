/*
 * Turns a text into another language by preparing the source, running one or two model steps and
 * finishing the output, with English as the link between two steps. TranslatePageText takes the
 * widest range of pairs: it passes those the caption path covers to TranslateText and prepares and
 * finishes the other table languages itself. A failed step returns nullopt, which ends the chain,
 * while a present empty string travels up as a valid result. RunInParallel loads the models of the
 * pair first, then lets several threads draw texts from one shared counter and write to separate
 * result slots.
 */
#include "components/welm_captions/translation_pipelines.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/threading/platform_thread.h"
#include "base/threading/scoped_blocking_call.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/indic_detokenizer.h"
#include "components/welm_captions/indic_text_normalizer.h"
#include "components/welm_captions/indic_tokenizer.h"
#include "components/welm_captions/moses_detokenizer.h"
#include "components/welm_captions/punctuation_normalizer.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/text_preparation_util.h"
#include "components/welm_captions/translation_decoding.h"
#include "components/welm_captions/translation_engine.h"

namespace welm_captions {

namespace {

constexpr char16_t kDevanagariBlock = 0x0900;

// Trims ASCII whitespace only, so a text made of a no-break space is not blank and goes on to a
// model.
bool IsBlank(std::string_view text) {
  return base::TrimWhitespaceASCII(text, base::TRIM_ALL).empty();
}

// Indic language index of a code; -1 for any other code.
int CaptionLanguageIndex(std::string_view code) {
  return IndicLanguageIndex(code).value_or(-1);
}

// One model step: the text is encoded with its language tags, decoded greedily to token ids and
// turned back into text. Only the decoder's missing result becomes nullopt here; script and
// punctuation are left to the callers, because they differ by direction.
std::optional<std::string> Translate(const TranslationModel& model,
                                     std::string_view source_tag,
                                     std::string_view target_tag,
                                     std::string_view text) {
  std::optional<std::vector<int64_t>> output =
      GreedyDecode(model, EncodeSource(model, source_tag, target_tag, text));
  if (!output) {
    return std::nullopt;
  }
  return DetokenizeTarget(model, *output);
}

// Source preparation for the table languages other than Hindi, Tamil and
// Bengali: tokenised and moved into Devanagari, the script the model reads.
std::string PrepareOtherIndicSource(std::string_view text,
                                    const IndicLanguage& language) {
  // A line break between two words must keep them apart, as it does on the
  // page.
  std::u16string prepared = base::CollapseWhitespace(
      internal::Utf8ToUtf16(text), /*trim_sequences_with_line_breaks=*/false);
  // Tokenising comes before the block shift, so the tokeniser sees the text in its own script.
  prepared = IndicTokenizer(prepared);
  prepared =
      ConvertScriptBlock(prepared, language.script_block, kDevanagariBlock);
  // Rejoins a virama that stands alone between spaces with its neighbours. This has to follow the
  // shift, since the pattern names the Devanagari virama: a Gujarati U+0ACD matches only after it
  // has become 0x0ACD - 0x0A80 + 0x0900 = 0x094D.
  prepared = internal::ReplaceAll<char16_t>(prepared, u" \u094D ", u"\u094D");
  return internal::Utf16ToUtf8(internal::TrimPlatformWhitespace(prepared));
}

// Runs on the caller and on each worker at once. fetch_add hands out every index a single time, so
// no two threads write the same slot and `results` needs no lock, provided it is not resized
// meanwhile. Each thread stops at its first index past the end, so the counter finishes above
// `count`.
void RunJobs(TranslationEngine& engine,
             const std::vector<std::string>& texts,
             const std::string& source,
             const std::string& target,
             std::atomic<int64_t>& next_index,
             std::vector<std::optional<std::string>>& results) {
  const int64_t count = static_cast<int64_t>(texts.size());
  for (int64_t i = next_index.fetch_add(1); i < count;
       i = next_index.fetch_add(1)) {
    results[i] = TranslatePageText(engine, texts[i], source, target);
  }
}

}  // namespace

std::optional<std::string> TranslateCaption(TranslationEngine& engine,
                                            std::string_view text,
                                            int caption_language,
                                            int target_index) {
  // Target indexes run two ahead of caption languages: Tamil is language 1 and target 3, and 3 - 2
  // = 1 means source and target are the same. English, target 1, gives -1 and so never matches a
  // language from 0 to 2.
  if (target_index == 0 || target_index - 2 == caption_language) {
    return std::string();
  }
  const TranslationModel* model = engine.GetModel(kStepIndicToEnglish);
  if (!model) {
    return std::nullopt;
  }
  std::optional<std::string> english =
      Translate(*model, CaptionLanguageTag(caption_language), kEnglishTag,
                IndicTextNormalizer(text, caption_language));
  if (!english) {
    return std::nullopt;
  }
  // The detokeniser runs only when English is the final result; a chained translation hands the
  // model's English on as it came.
  if (target_index == 1) {
    return MosesDetokenizer(*english);
  }
  return TranslateFromEnglish(engine, *english, target_index - 2);
}

std::optional<std::string> TranslateFromEnglish(TranslationEngine& engine,
                                                std::string_view text,
                                                int indic_language) {
  const TranslationModel* model = engine.GetModel(kStepEnglishToIndic);
  if (!model) {
    return std::nullopt;
  }
  std::optional<std::string> devanagari =
      Translate(*model, kEnglishTag, CaptionLanguageTag(indic_language), text);
  if (!devanagari) {
    return std::nullopt;
  }
  // The model writes every target in Devanagari.
  return internal::Utf16ToUtf8(IndicDetokenizer(ScriptConverter(
      internal::Utf8ToUtf16(*devanagari), kScriptDevanagari, indic_language)));
}

std::optional<std::string> TranslateEnglish(TranslationEngine& engine,
                                            std::string_view text,
                                            int target_index) {
  // Target 0 asks for nothing and target 1 is English already, so neither touches a model.
  if (target_index <= 1) {
    return std::string();
  }
  return TranslateFromEnglish(engine, PunctuationNormalizer(text),
                              target_index - 2);
}

std::optional<std::string> TranslateText(TranslationEngine& engine,
                                         std::string_view text,
                                         std::string_view code,
                                         int target_index) {
  // This check also guards the end of the function: whatever is not Hindi, Tamil, Bengali or
  // English is treated there as Spanish, so other codes have to be stopped here.
  if (IsBlank(text) || DirectionsForCaption(code, target_index).empty()) {
    return std::string();
  }
  const int caption_language = CaptionLanguageIndex(code);
  if (caption_language >= 0) {
    return TranslateCaption(engine, text, caption_language, target_index);
  }
  if (code == "en") {
    return TranslateEnglish(engine, text, target_index);
  }
  const TranslationModel* model = engine.GetModel(kStepSpanishToEnglish);
  if (!model) {
    return std::nullopt;
  }
  // This model gets empty language tags, unlike the two Indic steps, which are told both source
  // and target.
  std::optional<std::string> english = Translate(*model, "", "", text);
  // One return serves two cases: a failed step passes its nullopt on, and a request for English
  // gets the model's text without further finishing.
  if (!english || target_index == 1) {
    return english;
  }
  return TranslateFromEnglish(engine, PunctuationNormalizer(*english),
                              target_index - 2);
}

std::optional<std::string> TranslatePageText(TranslationEngine& engine,
                                             std::string_view text,
                                             std::string_view source,
                                             std::string_view target) {
  if (IsBlank(text) || DirectionsForPair(source, target).empty()) {
    return std::string();
  }
  // Pairs with a caption target and a caption, English or Spanish source take the caption path, so
  // they give the same result from either entry. Hindi to English goes that way; Marathi to
  // English and Hindi to Marathi stay below.
  const int target_index = CaptionTargetIndex(target).value_or(-1);
  if (target_index >= 0 &&
      (CaptionLanguageIndex(source) >= 0 || source == "en" || source == "es")) {
    return TranslateText(engine, text, source, target_index);
  }

  std::string english;
  if (source == "en") {
    english = PunctuationNormalizer(text);
  } else if (source == "es") {
    std::optional<std::string> from_spanish =
        TranslateText(engine, text, "es", 1);
    // Blank input has already returned, so an empty text here means the Spanish step produced
    // nothing. It counts as a failure, because there is no English to carry on to the target.
    if (!from_spanish || from_spanish->empty()) {
      return std::nullopt;
    }
    english = PunctuationNormalizer(*from_spanish);
  } else {
    const IndicLanguage* language = FindIndicLanguage(source);
    const TranslationModel* model = engine.GetModel(kStepIndicToEnglish);
    if (!model) {
      return std::nullopt;
    }
    // Hindi, Tamil and Bengali keep their own normaliser even when the target is outside the
    // caption set; the other languages are tokenised and shifted to Devanagari instead.
    const int caption_language = CaptionLanguageIndex(source);
    std::optional<std::string> translated = Translate(
        *model, language->tag, kEnglishTag,
        caption_language >= 0 ? IndicTextNormalizer(text, caption_language)
                              : PrepareOtherIndicSource(text, *language));
    if (!translated) {
      return std::nullopt;
    }
    if (target == "en") {
      return MosesDetokenizer(*translated);
    }
    english = std::move(*translated);
  }

  // A caption target can still arrive here from a source outside the caption set, such as Marathi
  // to Hindi. It shares TranslateFromEnglish, which uses ScriptConverter rather than the plain
  // block shift below.
  const int caption_target = CaptionLanguageIndex(target);
  if (caption_target >= 0) {
    return TranslateFromEnglish(engine, english, caption_target);
  }
  const IndicLanguage* target_language = FindIndicLanguage(target);
  const TranslationModel* model = engine.GetModel(kStepEnglishToIndic);
  if (!model) {
    return std::nullopt;
  }
  std::optional<std::string> devanagari =
      Translate(*model, kEnglishTag, target_language->tag, english);
  if (!devanagari) {
    return std::nullopt;
  }
  // A target whose script block is 0 or Devanagari itself passes the shift unchanged and is only
  // detokenised.
  return internal::Utf16ToUtf8(IndicDetokenizer(
      ConvertScriptBlock(internal::Utf8ToUtf16(*devanagari), kDevanagariBlock,
                         target_language->script_block)));
}

std::u16string ConvertScriptBlock(std::u16string_view text,
                                  char16_t from_block,
                                  char16_t to_block) {
  std::u16string out(text);
  if (from_block == 0 || to_block == 0 || from_block == to_block) {
    return out;
  }
  // Each unit moves by its offset in the block, so the length stays the same. From 0x0900 to
  // 0x0B80, U+096F has offset 111 and becomes U+0BEF, while U+0970 has offset 112 and stays. The
  // dandas U+0964 and U+0965 stay because Indic scripts share them.
  for (char16_t& unit : out) {
    if (unit >= from_block && unit - from_block < 112 && unit != 0x0964 &&
        unit != 0x0965) {
      unit = static_cast<char16_t>(unit - from_block + to_block);
    }
  }
  return out;
}

std::vector<std::optional<std::string>> RunInParallel(
    TranslationEngine& engine,
    const std::vector<std::string>& texts,
    const std::string& source,
    const std::string& target,
    int thread_count) {
  // Every slot starts as nullopt, so a text that is never translated reads as failed.
  std::vector<std::optional<std::string>> results(texts.size());
  if (texts.empty()) {
    return results;
  }
  // Counts of zero or below also end here, which keeps the conversion to size_t further down from
  // turning a negative count into a huge one.
  if (texts.size() == 1 || thread_count < 2) {
    for (size_t i = 0; i < texts.size(); ++i) {
      results[i] = TranslatePageText(engine, texts[i], source, target);
    }
    return results;
  }

  // Workers may only look models up, so every model the pair needs is loaded
  // before they start.
  for (int step : DirectionsForPair(source, target)) {
    if (!engine.GetModel(step)) {
      for (size_t i = 0; i < texts.size(); ++i) {
        if (IsBlank(texts[i])) {
          results[i] = std::string();
        }
      }
      return results;
    }
  }

  // Set only after the loading loop and cleared only after the joins, so the flag covers the whole
  // time in which workers can use the engine.
  engine.set_parallel_run_in_progress(true);
  std::atomic<int64_t> next_index{0};
  // The caller does a share of the work, hence the minus one: ten texts and four threads give
  // three workers, two texts and four threads give one. Both operands are at least 2 here, so the
  // result cannot wrap.
  const size_t worker_count =
      std::min(texts.size(), static_cast<size_t>(thread_count)) - 1;
  std::vector<std::thread> workers;
  workers.reserve(worker_count);
  for (size_t i = 0; i < worker_count; ++i) {
    // The lambda captures locals and parameters by reference, so all workers must be joined before
    // this function returns.
    workers.emplace_back([&] {
      base::PlatformThread::SetName("WelmPageTranslate");
      RunJobs(engine, texts, source, target, next_index, results);
    });
  }
  engine.OnParallelWorkersStarted(static_cast<int>(worker_count));
  RunJobs(engine, texts, source, target, next_index, results);
  {
    // Tells the thread pool that this thread is about to wait. The scope covers the joins alone,
    // since the caller's own RunJobs is work rather than waiting.
    base::ScopedBlockingCall blocking(FROM_HERE,
                                      base::BlockingType::WILL_BLOCK);
    for (std::thread& worker : workers) {
      worker.join();
    }
  }
  workers.clear();
  engine.set_parallel_run_in_progress(false);
  return results;
}

}  // namespace welm_captions
