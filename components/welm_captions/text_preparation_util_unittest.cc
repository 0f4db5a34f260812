/*
 * Pins down how the conversions treat malformed input and which characters count as white space.
 * The UTF-8 cases run through both decoders, so the UTF-16 and code point forms are held to the
 * same replacement count.
 */
#include "components/welm_captions/text_preparation_util.h"

#include <string>

#include "gtest/gtest.h"

namespace welm_captions::internal {
namespace {

struct Utf8Case {
  std::string input;
  std::u16string units;
  std::u32string code_points;
};

// Each maximal ill-formed subsequence becomes one U+FFFD.
TEST(TextPreparationUtilTest, IllFormedUtf8BecomesReplacementCharacter) {
  // The split literals keep a hex escape from swallowing the letter after it. The truncated E2 82
  // gives one U+FFFD, whereas C0 AF gives two because C0 can start no sequence. The NUL case
  // passes its length, as a plain literal would end there.
  const Utf8Case cases[] = {
      {"", u"", U""},
      {"\xFF", u"\uFFFD", U"\uFFFD"},
      {"a\x80"
       "b",
       u"a\uFFFDb", U"a\uFFFDb"},
      {"\xE2\x82", u"\uFFFD", U"\uFFFD"},
      {"\xE2\x82"
       "a",
       u"\uFFFDa", U"\uFFFDa"},
      {"\xC0\xAF", u"\uFFFD\uFFFD", U"\uFFFD\uFFFD"},
      // An encoded surrogate and a value beyond U+10FFFF.
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", U"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
       U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x9F\x98\x80", u"\U0001F600", U"\U0001F600"},
      {std::string("\0", 1), std::u16string(1, 0), std::u32string(1, 0)},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.units);
    EXPECT_EQ(Utf8ToCodePoints(c.input), c.code_points);
  }
}

TEST(TextPreparationUtilTest, UnpairedSurrogatesBecomeReplacementCharacter) {
  // Built from a number because a string literal cannot hold a lone surrogate.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, 0xD800)), "\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(u"a" + std::u16string(1, 0xDC00) + u"b"), "a\uFFFDb");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\U0001F600");
  // 0x110000 is the first value past the last code point.
  EXPECT_EQ(CodePointsToUtf8(std::u32string{0xD800, 0x110000, 0x41}),
            "\uFFFD\uFFFDA");
}

TEST(TextPreparationUtilTest, TrimsPlatformWhitespaceOnly) {
  EXPECT_EQ(TrimPlatformWhitespace(u"\t\u00A0\u2005a b\u3000\u202F"), u"a b");
  // U+200B and U+FEFF are not white space; U+0085 and U+1680 are.
  EXPECT_EQ(TrimPlatformWhitespace(u"\u200Ba\uFEFF"), u"\u200Ba\uFEFF");
  // Text made up of white space alone trims to an empty view.
  EXPECT_EQ(TrimPlatformWhitespace(u"\u0085\u1680"), u"");
}

}  // namespace
}  // namespace welm_captions::internal
