/*
 * Runs WikiLanguageForQuery over a table of queries and preference lists and compares the code it
 * returns. The table covers ties and near ties between scripts, characters that count for none,
 * and how preferences are matched. A new rule is tested by adding a row, since the one test body
 * has no branches.
 */
#include "chrome/browser/search_engines/wiki_language.h"

#include <string>

#include "gtest/gtest.h"

namespace {

struct Case {
  const char* name;
  // An owned string rather than a view, because some rows build their query by concatenation and
  // those temporaries are gone before the test runs.
  std::u16string query;
  const char* language_preferences;
  const char* expected;
};

class WikiLanguageForQueryTest : public testing::TestWithParam<Case> {};

TEST_P(WikiLanguageForQueryTest, PicksLanguage) {
  const Case& c = GetParam();
  // The result is a std::string, so the comparison with `expected` is by content, not by pointer.
  EXPECT_EQ(WikiLanguageForQuery(c.query, c.language_preferences), c.expected)
      << c.name;
}

// Devanagari "namaste", Bengali "bangla", Tamil "tamil" (three letters).
const std::u16string kDevanagari = u"\u0928\u092E\u0938\u094D\u0924\u0947";
const std::u16string kBengali = u"\u09AC\u09BE\u0982\u09B2\u09BE";
// The length matters: the tie rows set these three units against three or four Latin letters, or
// three Devanagari ones.
const std::u16string kTamil3 = u"\u0BA4\u0BAE\u0BBF";

// Rows worth tracing: one Tamil letter, two Tamil digits and "ab" count 1 to 2 and give "en",
// where counting the digits would make it 3 to 2 and give "ta". Two multiplication signs and one
// Devanagari letter count 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WikiLanguageForQueryTest,
    testing::Values(
        Case{"latin only", u"india gate", "hi,ta", "en"},
        Case{"empty", u"", "hi", "en"},
        Case{"digits and punctuation only", u"12 - 3?", "hi", "en"},
        Case{"devanagari, no list", kDevanagari, "", "hi"},
        Case{"devanagari, marathi first", kDevanagari, "mr,hi", "mr"},
        Case{"devanagari, bodo has no wikipedia", kDevanagari, "brx", "hi"},
        Case{"devanagari, bodo skipped for nepali", kDevanagari, "brx,ne",
             "ne"},
        Case{"devanagari, konkani answers its engine key", kDevanagari,
             "en,kok-IN", "gom"},
        Case{"devanagari, list of another script", kDevanagari, "ta,bn", "hi"},
        Case{"bengali script, assamese", kBengali, "as", "as"},
        Case{"bengali script, no bengali-script language", kBengali, "hi,ta",
             "bn"},
        Case{"arabic script, sindhi", u"\u0633\u0646\u068C\u064A", "sd", "sd"},
        Case{"arabic script, no list", u"\u0633\u0646\u068C\u064A", "", "ur"},
        Case{"arabic presentation forms", u"\uFEE1\uFEE2", "", "ur"},
        Case{"three tamil ties three latin", kTamil3 + u" abc", "", "ta"},
        Case{"three tamil lose to four latin", kTamil3 + u" abcd", "", "en"},
        Case{"devanagari wins a tie with tamil",
             u"\u0928\u092E\u0938" + kTamil3, "ta", "hi"},
        Case{"devanagari digits and dandas alone",
             u"\u0966\u0967\u0964\u0965\u096F", "hi", "en"},
        Case{"dandas do not count towards tamil",
             kTamil3.substr(0, 1) + u"\u0BE6\u0BE7 ab", "", "en"},
        Case{"devanagari extended block", u"\uA8F2\uA8F3", "mai", "mai"},
        Case{"accented latin counts as latin",
             u"\u00E9\u00E8\u1E00\u0928\u092E", "", "en"},
        Case{"multiplication sign is not latin", u"\u00D7\u00D7\u0928", "",
             "hi"},
        Case{"gurmukhi", u"\u0A2A\u0A70", "", "pa"},
        Case{"gujarati", u"\u0A97\u0AC1", "", "gu"},
        Case{"oriya", u"\u0B13\u0B21", "", "or"},
        Case{"telugu", u"\u0C24\u0C46", "", "te"},
        Case{"kannada", u"\u0C95\u0CA8", "", "kn"},
        Case{"malayalam", u"\u0D2E\u0D32", "", "ml"},
        Case{"meetei mayek", u"\uABC3\uABE4", "", "mni"},
        Case{"meetei mayek extensions", u"\uAAE0\uAAF6", "", "mni"},
        Case{"meetei cheikhei is not counted", u"\uABEB", "", "en"},
        Case{"lone surrogate", u"\xD800", "hi", "en"}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and needs
        // unique ones, so case names must differ in more than punctuation.
        if (!isalnum(static_cast<unsigned char>(ch))) {
          ch = '_';
        }
      }
      return name;
    });

}  // namespace
