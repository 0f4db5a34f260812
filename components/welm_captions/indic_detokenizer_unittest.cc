#include "components/welm_captions/indic_detokenizer.h"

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

class IndicDetokenizerTest : public testing::TestWithParam<Case> {};

TEST_P(IndicDetokenizerTest, Detokenizes) {
  EXPECT_EQ(Utf16ToUtf8(IndicDetokenizer(Utf8ToUtf16(GetParam().input))),
            GetParam().expected)
      << "input: " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Examples,
    IndicDetokenizerTest,
    testing::Values(
        Case{"नमस्ते , दुनिया !", "नमस्ते, दुनिया!"},
        Case{"कुल 12 , 500 रुपये", "कुल 12,500 रुपये"},
        // The group opens the text and is not joined; only the comma attaches.
        Case{"12 , 500 रुपये", "12, 500 रुपये"},
        Case{"( नमस्ते )", "(नमस्ते)"},
        Case{"वह \" नमस्ते \" बोला", "वह \"नमस्ते\" बोला"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases,
    IndicDetokenizerTest,
    testing::Values(
        Case{"", ""},
        // Spacing at the ends is left to the caller.
        Case{"  ", "  "},
        Case{"कुल 12 , 500 , 600 रुपये", "कुल 12,500,600 रुपये"},
        Case{"12 , 500 , 600", "12, 500, 600"},
        Case{"x 1 / 2", "x 1/2"},
        Case{"a - b / c \\ d", "a-b/c\\d"},
        // Both spaces are needed to attach on both sides.
        Case{"a -b", "a -b"},
        Case{"है । ठीक ॥", "है। ठीक॥"},
        Case{"# 1 $ 5 @ घर [ x ]", "#1 $5 @घर [x]"},
        // An odd number of one quote character leaves the last one opening.
        Case{"a \" b \" c \" d", "a \"b\" c \"d"},
        Case{"' एक ' और ` दो `", "'एक' और `दो`"},
        Case{"\" ' एक ' \"", "\"'एक'\""},
        Case{"' '", "''"},
        Case{"'  ' x", "'' x"},
        // Words that look like quote placeholders are ordinary text.
        Case{"@ LAClippers और @ RA", "@LAClippers और @RA"},
        Case{"x @LA ' y '", "x @LA 'y'"}));

}  // namespace
}  // namespace welm_captions
