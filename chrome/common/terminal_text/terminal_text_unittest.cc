/*
 * Pins the exact escapes with a table, then checks that escaped JSON still parses to the same
 * value, and last runs the fuzz target's checks over fixed seeds and mutated copies of them.
 */
#include "chrome/common/terminal_text/terminal_text.h"

#include <optional>
#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/common/terminal_text/fuzz/terminal_text_fuzzer_body.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace welm {
namespace {

TEST(TerminalTextTest, ControlsBecomeVisibleEscapesAndTextIsKept) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, so that a case can hold a NUL; that case passes its
    // length of 4.
    std::string text;
    std::string shown;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9b2J" in
  // one piece would read 9b2 as the number.
  const Case kCases[] = {
      {"window title sequence", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
      {"erase line", "a\x1b[2Kb", "a\\x1b[2Kb"},
      {"cursor up", "\x1b[1A", "\\x1b[1A"},
      {"C1 CSI",
       "\xc2\x9b"
       "2J",
       "\\u009b2J"},
      {"first and last C1", "\xc2\x80\xc2\x9f", "\\u0080\\u009f"},
      // Just past the C1 controls: a printable character (no-break space).
      {"after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"tab, newline, carriage return", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
      // Else a page could forge an escape that reads as one the road wrote.
      {"backslash", "C:\\x1b", "C:\\\\x1b"},
      {"lone continuation byte",
       "a\x80"
       "b",
       "a\\x80b"},
      {"truncated sequence", "\xe0\xa4", "\\xe0\\xa4"},
      {"overlong NUL", "\xc0\x80", "\\xc0\\x80"},
      {"Devanagari", "नमस्ते दुनिया", "नमस्ते दुनिया"},
      {"Tamil and Bengali", "வணக்கம் নমস্কার", "வணக்கம் নমস্কার"},
      {"emoji", "ok \xF0\x9F\x98\x80", "ok \xF0\x9F\x98\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapeForTerminal(c.text), c.shown);
  }
}

TEST(TerminalTextTest, Utf16TextIsEscapedAsItsUtf8) {
  // The single unit U+009B becomes the bytes C2 9B in the conversion, and is then escaped like any
  // C1 control.
  EXPECT_EQ(EscapeForTerminal(u"\u0939\u093f \x1b[2K\u009b"),
            "\u0939\u093f \\x1b[2K\\u009b");
}

TEST(TerminalTextTest, JsonKeepsItsMeaningWithoutRawC1Controls) {
  // As base::JSONWriter writes a string that holds ESC, CSI and Devanagari.
  const std::string json =
      "{\"name\":\"\\u001B[2K\xc2\x9b"
      "1A हि\"}";
  const std::string shown = EscapeJsonForTerminal(json);
  EXPECT_EQ(shown, "{\"name\":\"\\u001B[2K\\u009b1A हि\"}");
  const std::optional<base::Value> before = base::JSONReader::Read(json);
  const std::optional<base::Value> after = base::JSONReader::Read(shown);
  // Both must have parsed before they are dereferenced below.
  ASSERT_TRUE(before && after);
  EXPECT_EQ(*before, *after);
}

// The fuzz target's body over seeds and their mutations.
TEST(TerminalTextTest, FuzzBodyHolds) {
  // The second seed mixes a C1 control, a ready-made escape, an overlong NUL, a truncated sequence
  // and an encoded surrogate. The last one needs its length, 10, because of the NUL inside.
  const std::string seeds[] = {
      "\x1b]0;pwned\x07 \x1b[2K\x1b[1A",
      "\xc2\x9b"
      "2J \\x1b \xc0\x80 \xe0\xa4 \xed\xa0\x80",
      "नमस्ते வணக்கம் নমস্কার \xF0\x9F\x98\x80",
      std::string("{\"a\":\"\0\x7f\"}", 10),
  };
  for (const std::string& seed : seeds) {
    EXPECT_TRUE(TerminalTextHolds(seed));
    // Mutations may be malformed in any way, since the checks must hold for arbitrary bytes.
    for (const std::string& input : welm::test::MutationsOf(seed, 500, 7)) {
      EXPECT_TRUE(TerminalTextHolds(input));
    }
  }
}

}  // namespace
}  // namespace welm
