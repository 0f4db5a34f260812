// The text preparation runs on several worker threads at once; this runs every
// function from several threads over the same texts (meaningful under the
// thread sanitizer too).

#include <string>
#include <thread>
#include <vector>

#include "components/welm_captions/indic_detokenizer.h"
#include "components/welm_captions/indic_text_normalizer.h"
#include "components/welm_captions/indic_tokenizer.h"
#include "components/welm_captions/latin_transliterator.h"
#include "components/welm_captions/moses_detokenizer.h"
#include "components/welm_captions/punctuation_normalizer.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/text_preparation_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// Mixes Latin, Devanagari, Tamil and Bengali text with typographic quotes, an ellipsis, grouped
// digits and spaced punctuation, so that one input gives the different functions something to work
// on.
constexpr char kText[] =
    "Dr. Smith's car costs $5,300\u2026 \u201CYes\u201D. नमस्ते, दुनिया! कीमत "
    "३,५०० है। வணக்கம் (உலகம்) আমি ভাত খাই। 12 , 500 ' x '";

// Returns the results in a fixed order, so two runs can be compared as whole vectors. There are 34
// entries: 4 that take no language, then for each of 3 languages 2 plus 4 targets times 2
// conversions.
std::vector<std::string> RunAll() {
  const std::u16string text = internal::Utf8ToUtf16(kText);
  std::vector<std::string> results = {
      PunctuationNormalizer(kText),
      MosesDetokenizer(kText),
      internal::Utf16ToUtf8(IndicTokenizer(text)),
      internal::Utf16ToUtf8(IndicDetokenizer(text)),
  };
  for (int language = 0; language < 3; ++language) {
    results.push_back(IndicTextNormalizer(kText, language));
    results.push_back(
        internal::Utf16ToUtf8(LatinTransliterator(text, language)));
    for (int to = 0; to < 4; ++to) {
      results.push_back(
          internal::Utf16ToUtf8(ScriptConverter(text, language, to)));
      results.push_back(
          internal::Utf16ToUtf8(ConvertCaptionScript(text, language, to)));
    }
  }
  return results;
}

TEST(TextPreparationThreadsTest, SameResultsOnEveryThread) {
  // Computed on the main thread before the workers start, as the reference for their results.
  const std::vector<std::string> expected = RunAll();
  constexpr int kThreads = 4;
  std::vector<std::vector<std::string>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each worker writes only its own element of `results`, which has its full size before the
    // first thread starts, so the elements never move. `t` is captured by value because the loop
    // goes on changing it.
    threads.emplace_back([&results, t] {
      for (int round = 0; round < 20; ++round) {
        // Each round replaces the one before, so the comparison sees the last round; the
        // repetition makes the threads overlap for longer.
        results[t] = RunAll();
      }
    });
  }
  // Joining comes before the comparison, as the workers write `results` until they end.
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const std::vector<std::string>& result : results) {
    EXPECT_EQ(result, expected);
  }
}

}  // namespace
}  // namespace welm_captions
