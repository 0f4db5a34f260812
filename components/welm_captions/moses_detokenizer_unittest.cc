/*
 * Table-driven tests of the detokenizer: each row gives an input and the exact text expected, and
 * one parameterized test body runs them all. The rows are grouped into suites for typical
 * sentences, quote pairing, joining rules, and empty or ill-formed input.
 */
#include "components/welm_captions/moses_detokenizer.h"

#include "gtest/gtest.h"

namespace welm_captions {
namespace {

struct Case {
  const char* input;
  const char* expected;
};

class MosesDetokenizerTest : public testing::TestWithParam<Case> {};

TEST_P(MosesDetokenizerTest, Detokenizes) {
  EXPECT_EQ(MosesDetokenizer(GetParam().input), GetParam().expected)
      << "input: " << GetParam().input;
}

// In "the Jones ' house" no quote is open and the word before ends in "s", so the apostrophe
// attaches without being counted.
INSTANTIATE_TEST_SUITE_P(
    Examples,
    MosesDetokenizerTest,
    testing::Values(Case{"Hello , world !", "Hello, world!"},
                    Case{"Dr. Smith 's car costs $ 5,300 .",
                         "Dr. Smith's car costs $5,300."},
                    Case{"\" Quoted , \" he said .", "\"Quoted,\" he said."},
                    Case{"the Jones ' house", "the Jones' house"},
                    Case{"he said &quot; hi &quot; .", "he said \"hi\"."},
                    Case{"a @-@ b", "a-b"},
                    Case{"&lt;tag&gt;", "<tag>"},
                    Case{"x &amp;lt; y", "x &lt; y"},
                    Case{"( hello )", "(hello)"},
                    Case{"你好 世界", "你好世界"},
                    Case{"¿ que ?", "¿que?"},
                    Case{"a ... b", "a... b"},
                    Case{"' twas", "'twas"}));

// With three single quotes the count goes 0, 1, 2, 3: the first opens, the second closes and the
// third opens again, which gives "'a' b 'c".
INSTANTIATE_TEST_SUITE_P(
    Quotes,
    MosesDetokenizerTest,
    testing::Values(
        // A possessive neither opens nor closes, so the next quote still opens.
        Case{"the Jones ' house ' big ' .", "the Jones' house 'big'."},
        Case{"' a ' b ' c", "'a' b 'c"},
        // Curly opening quotes count with the straight double quote.
        Case{"\u201C hi \" there", "\u201Chi\" there"},
        Case{"\u201E hi \u201C there", "\u201Ehi\u201C there"},
        Case{"he \u201D said", "he \u201D said"},
        Case{"` a ` \" b \"", "`a` \"b\""},
        Case{"it 's John 's", "it's John's"}));

// These rows fix which side each sign attaches to, that spaces stay where CJK meets Latin text,
// and that tabs, U+00A0 and U+3000 separate tokens just as a space does.
INSTANTIATE_TEST_SUITE_P(
    Joining,
    MosesDetokenizerTest,
    testing::Values(
        Case{"&bar; x &#124; y", "| x | y"},
        Case{"&#91; a &#93; &bra; b &ket;", "[a] [b]"},
        Case{"&apos; x", "'x"},
        Case{"€ 5 and £ 6 %", "€5 and £6%"},
        Case{"¡ hola !", "¡hola!"},
        Case{"{ a } : b ; c \\ d", "{a}: b; c\\ d"},
        Case{"hello 你好 world", "hello 你好 world"},
        // CJK beyond the Basic Multilingual Plane is one code point.
        Case{"\U00020000 \U00020001", "\U00020000\U00020001"},
        Case{"한국 어", "한국어"},
        Case{"a\t\u00A0 b\u3000c", "a b c"}));

// Blank input yields no tokens and so an empty result. The truncated four-byte sequence in the
// last row becomes a single U+FFFD.
INSTANTIATE_TEST_SUITE_P(EmptyAndInvalid,
                         MosesDetokenizerTest,
                         testing::Values(Case{"", ""},
                                         Case{" \t\n\u00A0 ", ""},
                                         Case{"a \xFF b", "a \uFFFD b"},
                                         Case{"\xF0\x9F\x98", "\uFFFD"}));

}  // namespace
}  // namespace welm_captions
