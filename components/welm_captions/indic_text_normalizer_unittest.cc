/*
 * Checks the normalizer as a whole, from raw UTF-8 to tokenised Devanagari, with tables of input
 * and expected output. One parameterised test body runs each row, and the rows are grouped by
 * language and by kind of input. Expected strings therefore show the combined effect of
 * replacement, tokenising and script conversion, not of one step alone.
 */
#include "components/welm_captions/indic_text_normalizer.h"

#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// `language` is the index handed to the normalizer: 0 Hindi, 1 Tamil, 2 Bengali.
struct Case {
  int language;
  const char* input;
  const char* expected;
};

class IndicTextNormalizerTest : public testing::TestWithParam<Case> {};

// The generated test names carry just a row number, so a failure also prints the language and the
// input.
TEST_P(IndicTextNormalizerTest, Normalizes) {
  EXPECT_EQ(IndicTextNormalizer(GetParam().input, GetParam().language),
            GetParam().expected)
      << "language " << GetParam().language << ", input: " << GetParam().input;
}

// One row per language, so each of the three replacement tables is selected at least once.
INSTANTIATE_TEST_SUITE_P(
    Examples,
    IndicTextNormalizerTest,
    testing::Values(Case{0, "१२३ रुपये", "123 रुपये"},
                    Case{1, "வணக்கம், உலகம்!", "वणक्कम् , उलकम् !"},
                    Case{2, "আমি ভাত খাই।", "आमि भात खाइ ।"}));

// Special units are written as escapes because many are invisible or look the same in both
// spellings. In the row with dashes, U+2014 brings its own spaces, and the doubled space this
// leaves is collapsed by the tokenizer.
INSTANTIATE_TEST_SUITE_P(
    Hindi,
    IndicTextNormalizerTest,
    testing::Values(
        Case{0, "क\u00ADख\u200Dग", "कखग"},
        Case{0, "एक\u200Bदो\u00A0\u00A0तीन", "एक दो तीन"},
        Case{0, "\u0958", "\u0915\u093C"},
        Case{0, "\u0929\u0931\u0934\u0959\u095A\u095B\u095C\u095D\u095E\u095F",
             "\u0928\u093C\u0930\u093C\u0933\u093C\u0916\u093C\u0917\u093C"
             "\u091C\u093C\u0921\u093C\u0922\u093C\u092B\u093C\u092F\u093C"},
        Case{0, "\u0972", "\u090F"},
        Case{0, "\u201Cनमस्ते\u201D", "\" नमस्ते \""},
        Case{0, "हाँ|ना", "हाँ । ना"},
        Case{0, "हाँ\u2026 \u2018ठीक\u2019 \u2013 \u2014",
             "हाँ . . . ' ठीक ' - -"},
        Case{0, "कीमत ३,५०० है", "कीमत 3,500 है"},
        Case{0, "\uFEFFनमस्ते\u2060", "नमस्ते"},
        // A virama standing alone rejoins its neighbours.
        Case{0, "क ् ष", "क्ष"}));

// The vowel rows pass through two steps: U+0BC6 U+0BBE is first merged into U+0BCA, which the
// converter then turns into U+094A.
INSTANTIATE_TEST_SUITE_P(
    TamilAndBengali,
    IndicTextNormalizerTest,
    testing::Values(
        // "|" is not a danda in Tamil but is split off as punctuation.
        Case{1, "வணக்கம்|", "वणक्कम् |"},
        Case{1, "\u0B92\u0BD7 \u0B95\u0BC6\u0BBE", "\u0914 \u0915\u094A"},
        Case{1, "\u0BE4", "\u0964"},
        // Tamil digits are neither folded nor grouped, but come out as
        // Devanagari digits.
        Case{1, "௧,௨", "१ , २"},
        Case{2, "\u09DC", "\u0921\u093C"},
        Case{2, "আমি|", "आमि ।"},
        Case{2, "\u09F7\u09E5", "। ॥"},
        Case{2, "৩,৫০০ টাকা", "3,500 टाका"},
        Case{2, "\u0995\u09C7\u09BE", "\u0915\u094B"}));

// A three-byte sequence cut off after two bytes yields one U+FFFD, not one per byte, and the
// letters after it survive. The Bengali row becomes a lone space during clean-up and so ends up
// empty.
INSTANTIATE_TEST_SUITE_P(EmptyAndInvalid,
                         IndicTextNormalizerTest,
                         testing::Values(Case{0, "", ""},
                                         Case{1, "", ""},
                                         Case{0, " \t\u00A0\u3000 ", ""},
                                         Case{2, "\u200B\u200C", ""},
                                         Case{0, "\xFF", "\uFFFD"},
                                         Case{0, "नम\xE0\xA4स्ते",
                                              "नम\uFFFDस्ते"}));

}  // namespace
}  // namespace welm_captions
