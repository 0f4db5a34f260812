// Characters per second of each text-preparation function over a mixed page
// text: English prose with numbers, quotes and abbreviations, and Hindi, Tamil
// and Bengali paragraphs.

#include <string>
#include <string_view>

#include "benchmark/benchmark.h"
#include "components/welm_captions/indic_detokenizer.h"
#include "components/welm_captions/indic_text_normalizer.h"
#include "components/welm_captions/indic_tokenizer.h"
#include "components/welm_captions/latin_transliterator.h"
#include "components/welm_captions/moses_detokenizer.h"
#include "components/welm_captions/punctuation_normalizer.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/text_preparation_util.h"

namespace welm_captions {
namespace {

// Each paragraph ends in a space, so that repeating them does not join the last word of one to the
// first of the next. The numbers, dates, quotes and the abc.de/x token give the rules for digits
// and punctuation something to match inside Indic text too.
constexpr std::string_view kParagraphs[] = {
    "Dr. Smith's new car costs $5,300 (before tax) \u2014 that's 12% more than "
    "last year\u2026 \u201CIt's worth it\u201D, he said. See No. 5 and pp. "
    "12\u201314 of "
    "the U.S.A. report, e.g. the section on 1990's prices: 10\u00A0000 "
    "\u20AC. ",
    "\u0928\u092E\u0938\u094D\u0924\u0947, "
    "\u0926\u0941\u0928\u093F\u092F\u093E! "
    "\u0915\u0940\u092E\u0924 \u0969,\u096B\u0966\u0966 "
    "\u0930\u0941\u092A\u092F\u0947 "
    "\u0939\u0948\u0964 \u0938\u092E\u092F 12:30 \u0939\u0948, "
    "\u0924\u093E\u0930\u0940\u0916 "
    "1/2/2024\u0964 \u201C\u0915\u092E\u0932\u201D \u0914\u0930 "
    "\u0905\u0902\u092C\u0930 "
    "\u0926\u0947\u0916\u0947\u0902 abc.de/x \u0905\u092D\u0940\u0964 ",
    "\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD, "
    "\u0B89\u0BB2\u0B95\u0BAE\u0BCD! "
    "\u0B95\u0BA9\u0BCD\u0BB1\u0BC1 \u0BB5\u0BC6\u0BB1\u0BCD\u0BB1\u0BBF "
    "\u0B9A\u0B99\u0BCD\u0B95\u0BAE\u0BCD (\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD) "
    "3,500. ",
    "\u0986\u09AE\u09BF \u09AD\u09BE\u09A4 \u0996\u09BE\u0987\u0964 "
    "\u09AC\u09BE\u0982\u09B2\u09BE \u09AC\u09CD\u09AF\u09BE\u0982\u0995 "
    "\u09E9,\u09EB\u09E6\u09E6 \u099F\u09BE\u0995\u09BE "
    "\"\u0995\u09AE\u09B2\"\u0964 ",
};

// About 8 KB of page text.
std::string MixedPage() {
  // The size is tested only between full rounds, so the page always holds complete sets of the
  // four paragraphs and ends a little past 8000. The limit counts UTF-8 bytes; an Indic letter
  // takes three of them, so the page has far fewer characters than bytes.
  std::string page;
  while (page.size() < 8000) {
    for (std::string_view paragraph : kParagraphs) {
      page.append(paragraph);
    }
  }
  return page;
}

// Built on the first call and then shared, so each benchmark reads the same text. The string is
// never deleted, which keeps the reference valid until the process ends.
const std::string& Page() {
  static const std::string* page = new std::string(MixedPage());
  return *page;
}

// Converted from Page(), so the functions that take UTF-16 work on the same characters as those
// that take UTF-8.
const std::u16string& Page16() {
  static const std::u16string* page =
      new std::u16string(internal::Utf8ToUtf16(Page()));
  return *page;
}

// The flag multiplies the count by the iterations and divides by the time: a page of 5000
// characters run 1000 times in half a second gives 10 million per second. Code points of the
// original page are counted for every benchmark, even where the function is given a tokenized form
// of it, so the rates share one unit. It is called after the loop to keep the counting untimed.
void SetCharactersPerSecond(benchmark::State& state) {
  state.counters["chars/s"] = benchmark::Counter(
      static_cast<double>(internal::Utf8ToCodePoints(Page()).size()),
      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PunctuationNormalizer(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PunctuationNormalizer(Page()));
  }
  SetCharactersPerSecond(state);
}
BENCHMARK(BM_PunctuationNormalizer);

void BM_MosesDetokenizer(benchmark::State& state) {
  // The input is normalised once outside the loop, so only the detokenizer is timed.
  const std::string tokenized = PunctuationNormalizer(Page());
  for (auto _ : state) {
    benchmark::DoNotOptimize(MosesDetokenizer(tokenized));
  }
  SetCharactersPerSecond(state);
}
BENCHMARK(BM_MosesDetokenizer);

void BM_IndicTextNormalizer(benchmark::State& state) {
  // The argument is the language index that DenseRange supplies. Whatever the index, the whole
  // mixed page goes in, so the run also covers paragraphs in other scripts.
  const int language = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(IndicTextNormalizer(Page(), language));
  }
  SetCharactersPerSecond(state);
}
// Registers three runs, for 0, 1 and 2, with the index shown after the benchmark's name.
BENCHMARK(BM_IndicTextNormalizer)->DenseRange(0, 2);

void BM_IndicTokenizer(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(IndicTokenizer(Page16()));
  }
  SetCharactersPerSecond(state);
}
BENCHMARK(BM_IndicTokenizer);

void BM_IndicDetokenizer(benchmark::State& state) {
  // Uses the tokenizer's real output as input, prepared untimed. A change to IndicTokenizer can
  // therefore move this figure as well.
  const std::u16string tokenized = IndicTokenizer(Page16());
  for (auto _ : state) {
    benchmark::DoNotOptimize(IndicDetokenizer(tokenized));
  }
  SetCharactersPerSecond(state);
}
BENCHMARK(BM_IndicDetokenizer);

void BM_ScriptConverter(benchmark::State& state) {
  // The two numbers of an Args pair arrive as range(0) and range(1), source first.
  const int from = static_cast<int>(state.range(0));
  const int to = static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptConverter(Page16(), from, to));
  }
  SetCharactersPerSecond(state);
}
// Three directions are run: 0 to 1, back from 1 to 0, and 2 to 0.
BENCHMARK(BM_ScriptConverter)->Args({0, 1})->Args({1, 0})->Args({2, 0});

void BM_ConvertCaptionScript(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  const int to = static_cast<int>(state.range(1));
  for (auto _ : state) {
    // Takes the same page and the same kind of index pair as BM_ScriptConverter, so for 0 to 1 and
    // 1 to 0, which both register, the two rates can be compared directly.
    benchmark::DoNotOptimize(ConvertCaptionScript(Page16(), from, to));
  }
  SetCharactersPerSecond(state);
}
BENCHMARK(BM_ConvertCaptionScript)->Args({0, 1})->Args({0, 2})->Args({1, 0});

void BM_LatinTransliterator(benchmark::State& state) {
  const int language = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(LatinTransliterator(Page16(), language));
  }
  SetCharactersPerSecond(state);
}
// One run per language index, 0 to 2, each over the full page.
BENCHMARK(BM_LatinTransliterator)->DenseRange(0, 2);

}  // namespace
}  // namespace welm_captions

// The library's own main is enough here, since no benchmark in this file is set against another.
BENCHMARK_MAIN();
