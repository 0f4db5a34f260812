#include "components/welm_captions/script_converter.h"

#include <ostream>
#include <string>

#include "components/welm_captions/text_preparation_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using internal::Utf16ToUtf8;
using internal::Utf8ToUtf16;

struct Case {
  const char* input;
  int from;
  int to;
  const char* expected;
};

// Names the case in test listings by what it converts, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.from << " to " << c.to << ": " << c.input;
}

class ScriptConverterTest : public testing::TestWithParam<Case> {};

TEST_P(ScriptConverterTest, Converts) {
  const Case& c = GetParam();
  EXPECT_EQ(Utf16ToUtf8(ScriptConverter(Utf8ToUtf16(c.input), c.from, c.to)),
            c.expected)
      << c.from << " to " << c.to << ", input: " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Examples,
    ScriptConverterTest,
    testing::Values(
        Case{"नमस्ते", 0, 2, "নমস্তে"},
        Case{"नमस्ते", 0, 1, "நமஸ்தே"},
        Case{"নমস্তে", 2, 0, "नमस्ते"},
        Case{"வணக்கம்", 1, 0, "वणक्कम्"},
        // Voiced and aspirated stops become the row's first stop in Tamil; JA
        // keeps its letter.
        Case{"खगघ", 0, 1, "\u0B95\u0B95\u0B95"},
        Case{"ज", 0, 1, "\u0B9C"},
        Case{"भ", 0, 1, "\u0BAA"},
        Case{"श", 0, 1, "\u0BB7"},
        Case{"ছজঝঠডঢথদধ", 2, 1,
             "\u0B9A\u0B9C\u0B9A\u0B9F\u0B9F\u0B9F\u0BA4\u0BA4\u0BA4"},
        Case{"फब", 0, 1, "\u0BAA\u0BAA"}));

INSTANTIATE_TEST_SUITE_P(
    Unmapped,
    ScriptConverterTest,
    testing::Values(
        // The dandas are shared by all three scripts.
        Case{"।॥", 0, 1, "।॥"},
        Case{"।॥", 0, 2, "।॥"},
        Case{"।॥", 2, 0, "।॥"},
        Case{"।॥", 1, 2, "।॥"},
        // Offsets past the shared range and units of other blocks stay.
        Case{"\u0970\u0980 abc 12", 0, 2, "\u0970\u0980 abc 12"},
        Case{"\U0001F600", 0, 2, "\U0001F600"},
        // Copies.
        Case{"नमस्ते", 0, 0, "नमस्ते"},
        Case{"नमस्ते", 0, 3, "नमस्ते"},
        Case{"நமஸ்தே", 3, 0, "நமஸ்தே"},
        Case{"", 0, 2, ""}));

class ConvertCaptionScriptTest : public testing::TestWithParam<Case> {};

TEST_P(ConvertCaptionScriptTest, Converts) {
  const Case& c = GetParam();
  EXPECT_EQ(
      Utf16ToUtf8(ConvertCaptionScript(Utf8ToUtf16(c.input), c.from, c.to)),
      c.expected)
      << c.from << " to " << c.to << ", input: " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Examples,
    ConvertCaptionScriptTest,
    testing::Values(
        // The precomposed letter is decomposed and its nukta dropped for Tamil.
        Case{"\u0958\u093F\u0932\u093E", 0, 1, "\u0B95\u0BBF\u0BB2\u0BBE"},
        Case{"\u09CE", 2, 0, "\u0924\u094D"},
        Case{"\u0B83", 1, 0, "\u0903"},
        // U+09D0, where the block mapping would put it, is unassigned.
        Case{"\u0BD0", 1, 2, "\u0BD0"},
        Case{"नमस्ते", 0, 2, "নমস্তে"}));

INSTANTIATE_TEST_SUITE_P(
    Exceptions,
    ConvertCaptionScriptTest,
    testing::Values(
        Case{"வணக்கம்", 1, 2, "\u09AC\u09A3\u0995\u09CD\u0995\u09AE\u09CD"},
        Case{"\u0BA9\u0BB1\u0BB3\u0BB4\u0B8E\u0B92\u0BC6\u0BCA", 1, 2,
             "\u09A8\u09B0\u09B2\u09B2\u098F\u0993\u09C7\u09CB"},
        Case{"\u0935\u0933\u0911\u0949\u0945\u090E\u0946\u0929\u0931\u0934", 0,
             2, "\u09AC\u09B2\u0993\u09CB\u09C7\u098F\u09C7\u09A8\u09B0\u09B2"},
        Case{"\u0901\u0943\u090B\u093C\u0949\u0945\u0911", 0, 1,
             "\u0BAE\u0BCD\u0BC1\u0BB0\u0BC1\u0BCA\u0BC6\u0B92"},
        Case{"\u0981\u09BC\u09C3\u098B\u09CE\u09DC\u09DD\u09DF", 2, 1,
             "\u0BAE\u0BCD\u0BC1\u0BB0\u0BC1\u0BA4\u0BCD\u0B9F\u0B9F\u0BAF"},
        // U+095C and U+095D stay precomposed; to Tamil they have their own
        // rows.
        Case{"\u095C\u095D", 0, 1, "\u0B9F\u0B9F"},
        Case{"\u095C", 0, 2, "\u09DC"},
        // The other precomposed nukta letters are decomposed before mapping.
        Case{"\u095B", 0, 2, "\u099C\u09BC"},
        // The same letter without a conversion is left as it was.
        Case{"\u0958", 0, 0, "\u0958"},
        Case{"\u0958", 0, 3, "\u0958"},
        Case{"", 1, 2, ""},
        Case{" \t ", 1, 2, " \t "}));

}  // namespace
}  // namespace welm_captions
