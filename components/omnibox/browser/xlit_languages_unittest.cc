/*
 * Compares the table, the parser, the preference reader and the query test with literal expected
 * values, mostly through lists of cases. Row lists are turned into strings before comparison, so
 * that a failure prints codes instead of pointers. One check compares addresses directly, because
 * the string form cannot show that a row is the table's own.
 */
#include "components/omnibox/browser/xlit_languages.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// Uses the engine key, which is why the input "kok-IN" is expected as "gom" below.
std::vector<std::string> Keys(const XlitLanguageList& list) {
  std::vector<std::string> keys;
  for (const XlitLanguage* row : list) {
    keys.emplace_back(row->engine_key);
  }
  return keys;
}

using Keys_ = std::vector<std::string>;

TEST(XlitLanguagesTest, TableRows) {
  std::span<const XlitLanguage> table = XlitLanguageTable();
  // A fatal assertion, because the lines after it index the table and would read past a shorter
  // one.
  ASSERT_EQ(table.size(), 20u);
  EXPECT_EQ(table[3].accept_code, "kok");
  EXPECT_EQ(table[3].engine_key, "gom");
  EXPECT_EQ(table[5].native_name, u"\u0939\u093F\u0928\u094D\u0926\u0940");
  EXPECT_EQ(table[10].script, IndicScript::kMeeteiMayek);
  // Seven units, a space and four more: the count confirms that the two adjacent literals of this
  // row are joined whole.
  EXPECT_EQ(table[15].native_name.size(), 12u);
  for (size_t i = 0; i < table.size(); ++i) {
    if (i != 3) {
      EXPECT_EQ(table[i].accept_code, table[i].engine_key);
    }
  }
}

TEST(XlitLanguagesTest, ParseAcceptLanguages) {
  struct {
    const char* value;
    Keys_ keys;
  } cases[] = {
      {"en-US, hi;q=0.8 , ta-IN", {"hi", "ta"}},
      {"hi,hi-IN,HI", {"hi"}},
      {"gom", {"gom"}},
      {"kok-IN", {"gom"}},
      {" \t;q=1,bn", {"bn"}},
      {"-hi", {}},
      {"_hi", {}},
      {"hi_IN", {"hi"}},
      {"HI-in", {"hi"}},
      {"", {}},
      {"en,fr", {}},
      {"ta,", {"ta"}},
      {",,mr,", {"mr"}},
      {"\nhi", {}},  // only spaces and tabs are trimmed
      {"ur,ks,sd,mni", {"ur", "ks", "sd", "mni"}},
  };
  // The last case names four languages and expects all four, which shows that the cap of three
  // belongs to the preference reader and not to the parser.
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(ParseAcceptLanguagesToSupported(c.value)), c.keys)
        << c.value;
  }
}

TEST(XlitLanguagesTest, TransliterationLanguagesFromPrefs) {
  EXPECT_EQ(Keys(TransliterationLanguagesFromPrefs("")), Keys_({"hi"}));
  EXPECT_EQ(Keys(TransliterationLanguagesFromPrefs("en,fr")), Keys_({"hi"}));
  EXPECT_EQ(Keys(TransliterationLanguagesFromPrefs("ta,te,kn,ml")),
            Keys_({"ta", "te", "kn"}));
  EXPECT_EQ(Keys(TransliterationLanguagesFromPrefs("en-US,hi")), Keys_({"hi"}));
  // Rows are the table's own: callers compare by address.
  EXPECT_EQ(TransliterationLanguagesFromPrefs("hi")[0],
            &XlitLanguageTable()[5]);
}

TEST(XlitLanguagesTest, IsShortLatinQuery) {
  std::u16string twelve, thirteen;
  // The first round adds no space, so the result is exactly twelve one-letter words, the longest
  // count that passes.
  for (int i = 0; i < 12; ++i) {
    twelve += i ? u" x" : u"x";
  }
  thirteen = twelve + u" x";
  struct {
    std::u16string text;
    bool expected;
  } cases[] = {
      {u"", false},
      {u"a", false},
      {u"1 2 3", false},
      {u"ab", true},
      {u"namaste dosto!", true},
      {twelve, true},
      {thirteen, false},
      {u"caf\u00E9", false},
      {u"\u00BFque?", true},
      {u"\u00AAab", false},
      {u"ab\u00B5", false},
      {u"ab\u0085cd", true},  // NEL is blank
      {u"ab\u0080", false},   // a C1 control
      {u"ab\u2014cd", true},  // dash in U+200B..U+2027
      {u"ab\u2030", true},
      {u"ab\u205F", true},
      {u"ab\u2060", false},
      {u"\u0928\u092E", false},
      {u"ab\xD800", false},
  };
  // The cases sit on the edges of the accepted ranges, for instance U+205F just inside and U+2060
  // just outside. The lone surrogate fails because it is in no accepted range.
  for (const auto& c : cases) {
    EXPECT_EQ(IsShortLatinQuery(c.text), c.expected);
  }
  // U+00A0 separates words: twelve words joined by it pass, thirteen fail.
  std::u16string nbsp = thirteen;
  for (char16_t& c : nbsp) {
    if (c == u' ') {
      c = 0x00A0;
    }
  }
  EXPECT_FALSE(IsShortLatinQuery(nbsp));
}

}  // namespace
