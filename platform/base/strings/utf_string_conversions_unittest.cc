/*
 * Checks the string conversions on well-formed text, on broken UTF-8 and UTF-16, and on plain
 * ASCII. The ill-formed cases look at both the false result and the full output, since a failed
 * conversion still produces text.
 */
#include "base/strings/utf_string_conversions.h"

#include <string>

#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(UTFStringConversionsTest, RoundTripsWellFormedText) {
  // Holds one character each of one, two, three and four UTF-8 bytes, so every length branch is
  // exercised in both directions.
  const std::string utf8 = "a\xC3\xA9\xE0\xA4\xB9\xF0\x9F\x98\x80";  // a é ह 😀
  const std::u16string utf16 = UTF8ToUTF16(utf8);
  // The last character becomes a surrogate pair, which makes five UTF-16 units from four
  // characters.
  EXPECT_EQ(u"a\u00E9\u0939\U0001F600", utf16);
  EXPECT_EQ(utf8, UTF16ToUTF8(utf16));
  EXPECT_EQ(utf8, WideToUTF8(UTF8ToWide(utf8)));
}

// Each maximal ill-formed subpart becomes one U+FFFD, as the platform's reader
// does.
TEST(UTFStringConversionsTest, IllFormedUTF8BecomesReplacementCharacters) {
  struct Case {
    const char* input;
    const char16_t* expected;
  } cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\x80z", u"a\uFFFDz"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // Overlong '/'.
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},  // Overlong, three bytes.
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // Encoded surrogate.
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // Above U+10FFFF.
      {"\xE2\x82", u"\uFFFD"},  // Truncated sequence: one replacement.
      {"\xE2\x82z", u"\uFFFDz"},
      {"\xF0\x9F\x98", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    std::u16string out;
    // The length comes from strlen, so a case added to the table cannot contain a NUL byte.
    EXPECT_FALSE(UTF8ToUTF16(c.input, strlen(c.input), &out)) << c.input;
    EXPECT_EQ(std::u16string(c.expected), out) << c.input;
  }
}

TEST(UTFStringConversionsTest,
     LoneSurrogatesInUTF16BecomeReplacementCharacters) {
  // The 'b' after the lone lead must survive, which shows that the reader does not swallow the
  // unit following it.
  const std::u16string lead_alone = {u'a', 0xD800, u'b'};
  const std::u16string trail_alone = {0xDC00};
  // In this order the trail fails by itself and the lead then has nothing after it, giving two
  // replacements.
  const std::u16string reversed = {0xDC00, 0xD800};
  std::string out;
  EXPECT_FALSE(UTF16ToUTF8(lead_alone.data(), lead_alone.size(), &out));
  // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
  // \xBD escape.
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      out);
  EXPECT_EQ("\xEF\xBF\xBD", UTF16ToUTF8(trail_alone));
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", UTF16ToUTF8(reversed));
}

TEST(UTFStringConversionsTest, ASCII) {
  EXPECT_EQ(u"plain", ASCIIToUTF16("plain"));
  EXPECT_EQ("plain", UTF16ToASCII(u"plain"));
  EXPECT_TRUE(IsStringUTF8("\xC3\xA9"));
  // A two-byte lead with no continuation byte is incomplete.
  EXPECT_FALSE(IsStringUTF8("\xC3"));
  EXPECT_FALSE(IsStringUTF8("\xEF\xBF\xBF"));  // U+FFFF is a noncharacter.
  EXPECT_TRUE(IsStringASCII("abc"));
  EXPECT_FALSE(IsStringASCII("\xC3\xA9"));
}

}  // namespace
}  // namespace base
