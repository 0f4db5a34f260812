/*
 * Feeds short captions through LatinTransliterator and compares the whole output with an expected
 * spelling. One parameterised body serves the four suites, which cover basic examples, Hindi
 * rules, Tamil and Bengali rules, and words left in their own script. The tables hold UTF-8 while
 * the transliterator works on UTF-16, so the body converts in both directions.
 */
#include "components/welm_captions/latin_transliterator.h"

#include "components/welm_captions/text_preparation_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using internal::Utf16ToUtf8;
using internal::Utf8ToUtf16;

struct Case {
  int language;
  const char* input;
  const char* expected;
};

class LatinTransliteratorTest : public testing::TestWithParam<Case> {};

TEST_P(LatinTransliteratorTest, Transliterates) {
  const Case& c = GetParam();
  // Comparing in UTF-8 lets a failure print readable text.
  EXPECT_EQ(Utf16ToUtf8(LatinTransliterator(Utf8ToUtf16(c.input), c.language)),
            c.expected)
      << "language " << c.language << ", input: " << c.input;
}

// A final inherent vowel is dropped while a medial one may stay: कमल gives "kamal", not "kamala".
// The anusvara follows the next consonant: "n" before द in हिंदी, "m" before ब in अंबर.
INSTANTIATE_TEST_SUITE_P(Examples,
                         LatinTransliteratorTest,
                         testing::Values(Case{0, "नमस्ते", "namaste"},
                                         Case{0, "हिंदी", "hindi"},
                                         Case{0, "कमल", "kamal"},
                                         Case{0, "अंबर", "ambar"},
                                         Case{1, "வணக்கம்", "vanakkam"},
                                         Case{2, "আমি", "ami"},
                                         Case{0, "नमस्ते।", "namaste।"},
                                         Case{0, "नमस्ते Ravi जी",
                                              "namaste Ravi ji"}));

// A lone क keeps its vowel and gives "ka", though the last consonant of हंस loses its own; with a
// virama, क् gives "k". Composed U+095B and ज plus a nukta must both give "z".
INSTANTIATE_TEST_SUITE_P(
    Hindi,
    LatinTransliteratorTest,
    testing::Values(
        // A medial schwa goes between two open syllables.
        Case{0, "समझना", "samajhna"},
        Case{0, "संभव", "sambhav"},
        Case{0, "संपर्क", "sampark"},
        Case{0, "हंस", "hans"},
        Case{0, "ज़रा", "zara"},
        Case{0, "\u095Bरा", "zara"},
        Case{0, "क़िला", "qila"},
        // A nukta on a consonant without a nukta form is swallowed.
        Case{0, "ल़ा", "la"},
        Case{0, "दुःख", "duhkh"},
        Case{0, "आओ", "aao"},
        Case{0, "क", "ka"},
        Case{0, "क्", "k"},
        Case{0, "श्री", "shri"},
        Case{0, "ऑफ़िस", "ofis"}));

// Tamil spelling depends on the neighbours: க is "k" when doubled in வணக்கம் but "g" after ங் in
// சங்கம். The Bengali inherent vowel is written "o" and dropped at the end of কমল, giving "komol".
INSTANTIATE_TEST_SUITE_P(
    TamilAndBengali,
    LatinTransliteratorTest,
    testing::Values(Case{1, "கன்று", "kandru"},
                    Case{1, "வெற்றி", "vetri"},
                    Case{1, "சங்கம்", "changam"},
                    Case{1, "தமிழ்", "tamizh"},
                    Case{1, "அஃது", "ahtu"},
                    Case{2, "কমল", "komol"},
                    // A ya after a virama is written "y", elsewhere "j".
                    Case{2, "ব্যাংক", "byangk"},
                    Case{2, "যাব", "jab"},
                    Case{2, "বাংলা", "bangla"},
                    Case{2, "আয়", "ay"},
                    Case{2, "বড়", "bor"}));

// A word that does not parse stays in its own script; its neighbours are still
// transliterated.
INSTANTIATE_TEST_SUITE_P(
    Unparsed,
    LatinTransliteratorTest,
    testing::Values(Case{0, "कमल क१ कमल", "kamal क१ kamal"},
                    Case{0, "सोऽहम्", "सोऽहम्"},
                    Case{0, "आे", "आे"},
                    // The word is written decomposed.
                    Case{0, "\u0958\u0966", "\u0915\u093C\u0966"},
                    Case{1, "நமஸ்தே हिंदी", "namaste हिंदी"},
                    Case{0, "", ""},
                    Case{0, " , ", " , "}));

}  // namespace
}  // namespace welm_captions
