/*
 * Checks the normaliser by feeding it short UTF-8 strings and comparing the whole result byte for
 * byte. One parameterised test body serves all the tables of input and expected output below, so a
 * new example needs only a new row in the group it fits. An input holding a NUL byte cannot be a
 * row and has a test of its own at the end. No state passes from one case to the next.
 */
#include "components/welm_captions/punctuation_normalizer.h"

#include <string>

#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// Both strings end at their first NUL, so a row cannot hold an embedded one.
struct Case {
  const char* input;
  const char* expected;
};

class PunctuationNormalizerTest : public testing::TestWithParam<Case> {};

TEST_P(PunctuationNormalizerTest, Normalizes) {
  // The input is streamed because Case has no printer of its own, and a failure would otherwise
  // not show it readably.
  EXPECT_EQ(PunctuationNormalizer(GetParam().input), GetParam().expected)
      << "input: " << GetParam().input;
}

// The rows pin how context decides about a period. "No." keeps it before the digit 5, while
// lowercase "no." loses it before 6. "left." keeps it because a lowercase word follows. A no-break
// space between digits becomes a period, so 10, U+00A0, 000 gives 10.000.
INSTANTIATE_TEST_SUITE_P(
    Examples,
    PunctuationNormalizerTest,
    testing::Values(
        Case{"Dr. Smith's car costs $5,300.",
             "Dr. Smith 's car costs $ 5,300 ."},
        Case{"Wait... what?", "Wait ... what ?"},
        Case{"\u201CQuoted\u201D, he said.", "\" Quoted , \" he said ."},
        Case{"See No. 5 and no. 6.", "See No. 5 and no . 6 ."},
        Case{"Mr. Jones left. he came.", "Mr. Jones left. he came ."},
        Case{"The 1990's were fun.", "The 1990 's were fun ."},
        Case{"U.S.A. is big.", "U.S.A. is big ."},
        Case{"A,B,C", "A , B , C"},
        Case{"1,000, 2,000,", "1,000 , 2,000 ,"},
        Case{"He said 'hi'.", "He said ' hi ' ."},
        Case{"I like cats'.", "I like cats ' ."},
        Case{"Price: 10\u00A0000 \u20AC", "Price : 10.000 \u20AC"},
        Case{"(  hello  )", "( hello )"},
        Case{"Hello\u2014world\u2026", "Hello-world ..."},
        Case{"Smith\u2019s", "Smith 's"}));

// Numeric-only prefixes keep their period before a number or a lowercase word;
// literal DOTMULTI collapses to "." as it did in the model's training data.
INSTANTIATE_TEST_SUITE_P(Prefixes,
                         PunctuationNormalizerTest,
                         testing::Values(Case{"No. Five", "No . Five"},
                                         Case{"Art. says", "Art. says"},
                                         Case{"pp. 12", "pp. 12"},
                                         Case{"Art. 12", "Art. 12"},
                                         Case{"e.g. Rome", "e.g. Rome"},
                                         Case{"Prof. Rao", "Prof. Rao"},
                                         Case{"prof. Rao", "prof . Rao"},
                                         Case{"xDOTMULTIy", "x.y"},
                                         Case{"end..", "end .."}));

// The literal is split after \x1F because a hex escape takes every hex digit that follows, and the
// "d" would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Punctuation,
    PunctuationNormalizerTest,
    testing::Values(
        // A quote closing after a sentence's period.
        Case{"He said 'no.'", "He said ' no . '"},
        Case{"Vraiment\u00A0? Oui\u00A0!", "Vraiment ? Oui !"},
        Case{"\u00ABBonjour\u00BB", "\" Bonjour \""},
        Case{"a : b ; c", "a : b ; c"},
        Case{"50 % off", "50 % off"},
        Case{"a\r\nb\tc\x1F"
             "d",
             "a b c d"},
        // Symbols outside the Basic Multilingual Plane are one code point.
        Case{"Hi\U0001F600!", "Hi \U0001F600 !"}));

// A cut-off sequence gives one U+FFFD for its two bytes, but C0 AF gives two, as C0 can never
// start a character. Each replacement character stands as its own token.
INSTANTIATE_TEST_SUITE_P(EmptyAndInvalid,
                         PunctuationNormalizerTest,
                         testing::Values(Case{"", ""},
                                         Case{" \t\n\u00A0\u3000 ", ""},
                                         Case{"a\xFF"
                                              "b",
                                              "a \uFFFD b"},
                                         Case{"\xE2\x82", "\uFFFD"},
                                         Case{"\xC0\xAF", "\uFFFD \uFFFD"}));

TEST(PunctuationNormalizerTest, DropsControlCharacters) {
  // The explicit length of 4 carries the NUL into the string. NUL and \x01 vanish without leaving
  // a space, so "a" and "b" join, unlike around the \x1F above, which separates tokens.
  EXPECT_EQ(PunctuationNormalizer(std::string("a\0b\x01", 4)), "ab");
}

}  // namespace
}  // namespace welm_captions
