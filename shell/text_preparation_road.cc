/*
 * Shows what the caption text functions make of one argument, printing a line per step in the
 * order they are called. English gets punctuation normalising and detokenising; the Indic
 * languages go on to tokenising, Latin letters and the other scripts. Bad arguments give exit code
 * 2, and done runs once on every path, before the function returns.
 */
#include "shell/text_preparation_road.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/indic_detokenizer.h"
#include "components/welm_captions/indic_text_normalizer.h"
#include "components/welm_captions/indic_tokenizer.h"
#include "components/welm_captions/latin_transliterator.h"
#include "components/welm_captions/moses_detokenizer.h"
#include "components/welm_captions/punctuation_normalizer.h"
#include "components/welm_captions/script_converter.h"

namespace welm_shell {
namespace {

void PrintStep(const char* step, const std::string& text) {
  std::printf("  %-22s %s\n", step, text.c_str());
}

}  // namespace

void RunTextPreparationRoad(const base::CommandLine& command_line,
                            Profile* profile,
                            base::OnceCallback<void(int)> done) {
  const std::string language =
      command_line.HasSwitch("lang") ? command_line.GetSwitchValueASCII("lang") : "hi";
  const auto args = command_line.GetArgs();
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: welm_shell prepare --lang=hi|ta|bn|en TEXT\n");
    std::move(done).Run(2);
    return;
  }
  const std::string& text = args[0];
  // English has no Indic index and becomes -1 here, so the check below rejects -1 for any language
  // but "en".
  const int index = welm_captions::IndicLanguageIndex(language).value_or(-1);
  if (index < 0 && language != "en") {
    std::fprintf(stderr, "welm_shell prepare: unsupported language \"%s\"\n", language.c_str());
    std::move(done).Run(2);
    return;
  }
  PrintStep("input", text);
  if (language == "en") {
    const std::string normalized = welm_captions::PunctuationNormalizer(text);
    PrintStep("normalised", normalized);
    PrintStep("detokenised", welm_captions::MosesDetokenizer(normalized));
    std::move(done).Run(0);
    return;
  }
  const std::u16string text16 = base::UTF8ToUTF16(text);
  PrintStep("normalised", welm_captions::IndicTextNormalizer(text, index));
  // Tokenising starts from the input, and its tokens feed the detokeniser, which shows the round
  // trip.
  const std::u16string tokens = welm_captions::IndicTokenizer(text16);
  PrintStep("tokenised", base::UTF16ToUTF8(tokens));
  PrintStep("detokenised", base::UTF16ToUTF8(welm_captions::IndicDetokenizer(tokens)));
  PrintStep("in Latin letters",
            base::UTF16ToUTF8(welm_captions::LatinTransliterator(text16, index)));
  // Scripts and languages share one numbering, so the text's own script is skipped by comparing
  // the two.
  for (int script = 0; script < welm_captions::kScriptNone; ++script) {
    if (script == index) {
      continue;
    }
    // Indexed by script number: the names must keep the order of the scripts below kScriptNone and
    // cover them all.
    static const char* const kNames[] = {"as Devanagari", "as Tamil script", "as Bengali script"};
    PrintStep(kNames[script],
              base::UTF16ToUTF8(welm_captions::ConvertCaptionScript(text16, index, script)));
  }
  std::move(done).Run(0);
}

}  // namespace welm_shell
