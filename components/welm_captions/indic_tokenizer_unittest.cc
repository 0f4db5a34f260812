/*
 * Runs the tokenizer over tables of input and expected output, converting to UTF-16 and back so
 * that rows can be written as UTF-8 literals. CollapseSpaces also has a direct test, since the
 * tokenizer turns tabs into spaces before calling it and so hides how it treats them.
 */
#include "components/welm_captions/indic_tokenizer.h"

#include "components/welm_captions/text_preparation_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using internal::Utf16ToUtf8;
using internal::Utf8ToUtf16;

struct Case {
  const char* input;
  const char* expected;
};

class IndicTokenizerTest : public testing::TestWithParam<Case> {};

TEST_P(IndicTokenizerTest, Tokenizes) {
  EXPECT_EQ(Utf16ToUtf8(IndicTokenizer(Utf8ToUtf16(GetParam().input))),
            GetParam().expected)
      << "input: " << GetParam().input;
}

// "1/2/2024" covers a group with two separators, which has to be joined in one go, and "(5)" a
// number between marks that are not separators.
INSTANTIATE_TEST_SUITE_P(
    Examples,
    IndicTokenizerTest,
    testing::Values(Case{"नमस्ते, दुनिया!", "नमस्ते , दुनिया !"},
                    Case{"कीमत 3,500 रुपये है।", "कीमत 3,500 रुपये है ।"},
                    Case{"समय 12:30 है", "समय 12:30 है"},
                    Case{"तारीख 1/2/2024", "तारीख 1/2/2024"},
                    Case{"(5)", "( 5 )"}));

// In the last row each mark gets a space on both sides, and the doubled spaces between marks
// shrink to one.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases,
    IndicTokenizerTest,
    testing::Values(
        Case{"", ""},
        Case{"   ", ""},
        Case{"एक\tदो", "एक दो"},
        Case{"  एक   दो  ", "एक दो"},
        // A group that opens the text is joined like any other.
        Case{"3,500 रुपये", "3,500 रुपये"},
        Case{"3.14.15 और 2.5", "3.14.15 और 2.5"},
        // Only ASCII digits form groups; other white space is not collapsed.
        Case{"௧,௨", "௧ , ௨"},
        Case{"a\u00A0b", "a\u00A0b"},
        // Web addresses are not protected.
        Case{"देखें abc.de/x अभी", "देखें abc . de / x अभी"},
        Case{"॥꫰᱾", "॥ ꫰ ᱾"}));

// The tab is not U+0020, so the spaces on either side of it are not neighbours and both stay.
TEST(CollapseSpacesTest, DropsLeadingRepeatedAndTrailingSpaces) {
  EXPECT_EQ(CollapseSpaces(u"  a  b \t c  "), u"a b \t c");
  EXPECT_EQ(CollapseSpaces(u"   "), u"");
  EXPECT_EQ(CollapseSpaces(u""), u"");
}

}  // namespace
}  // namespace welm_captions
