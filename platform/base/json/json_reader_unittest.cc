/*
 * Pins down the JSON reader by feeding it literal texts and comparing the resulting Value, its
 * type or the exact error message. Accepted types and number typing come first, then rejected
 * syntax, option flags, depth limits, error positions and duplicate keys. The last test works
 * differently: it passes seeds and edited copies of them to the shared fuzz body and only asks
 * whether the round trip held. No state is shared between tests, so their order does not matter.
 */
#include "base/json/json_reader.h"

#include <random>
#include <string>
#include <string_view>

#include "base/json/fuzz/json_reader_fuzzer_body.h"

#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace base {
namespace {

// Nested(3) gives "[[[]]]", so the argument is exactly the number of lists open at the deepest
// point.
std::string Nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JSONReaderTest, ReadsEveryType) {
  std::optional<Value> root = JSONReader::Read(
      R"({"b":true,"n":null,"i":-5,"d":1.5,"s":"x\u00e9\n","l":[1,{"k":[]}],"o":{}})");
  ASSERT_TRUE(root && root->is_dict());
  const Value::Dict& dict = root->GetDict();
  EXPECT_EQ(true, dict.FindBool("b"));
  EXPECT_TRUE(dict.Find("n")->is_none());
  EXPECT_EQ(-5, dict.FindInt("i"));
  EXPECT_EQ(1.5, dict.FindDouble("d"));
  // U+00E9 comes back as the two UTF-8 bytes C3 A9, and the escaped \n as a real newline.
  EXPECT_EQ("x\xC3\xA9\n", *dict.FindString("s"));
  EXPECT_EQ(2u, dict.FindList("l")->size());
  EXPECT_TRUE(dict.FindDict("o")->empty());
  EXPECT_TRUE(
      JSONReader::Read(" 7 ")->is_int());  // Scalars at the root are JSON too.
}

// Both spelling and range decide the type. 2147483647 is the last INTEGER and 2147483648 already a
// DOUBLE, while "1.0" and "1e2" are doubles although their values are whole. "-0" has neither
// fraction nor exponent and so is an INTEGER.
TEST(JSONReaderTest, IntegersThatFitInt32AreIntsTheRestDoubles) {
  struct Case {
    const char* json;
    Value::Type type;
    double value;
  } cases[] = {
      {"2147483647", Value::Type::INTEGER, 2147483647.0},
      {"-2147483648", Value::Type::INTEGER, -2147483648.0},
      {"2147483648", Value::Type::DOUBLE, 2147483648.0},
      {"-2147483649", Value::Type::DOUBLE, -2147483649.0},
      {"18446744073709551616", Value::Type::DOUBLE, 18446744073709551616.0},
      {"1.0", Value::Type::DOUBLE, 1.0},
      {"1e2", Value::Type::DOUBLE, 100.0},
      {"-0", Value::Type::INTEGER, 0.0},
  };
  for (const Case& c : cases) {
    std::optional<Value> v = JSONReader::Read(c.json);
    ASSERT_TRUE(v) << c.json;
    EXPECT_EQ(c.type, v->type()) << c.json;
    // GetDouble also answers for INTEGER values, which lets one comparison serve both types.
    EXPECT_EQ(c.value, v->GetDouble()) << c.json;
  }
}

TEST(JSONReaderTest, RejectsWhatRFC8259Rejects) {
  // Trailing commas and comments fail here because no option is given; the Options test accepts
  // them. The tab case holds a raw control character inside a string, and \x41 and \v are escapes
  // JSON does not have. The last five cases are halves of surrogate pairs, a byte that cannot
  // occur in UTF-8, and ED A0 80, which would encode the surrogate U+D800.
  for (const char* json : {"",
                           "[1,]",
                           "{\"a\":1,}",
                           "// c\n1",
                           "/* c */ 1",
                           "[01]",
                           "[-01]",
                           "[1.]",
                           "[.5]",
                           "[+1]",
                           "'a'",
                           "{a:1}",
                           "[\"\t\"]",
                           "[\"\\x41\"]",
                           "[\"\\v\"]",
                           "[1] [2]",
                           "NaN",
                           "[Infinity]",
                           "tru",
                           "[1,,2]",
                           "{\"a\" 1}",
                           "\"\\ud800\"",
                           "\"\\udc00\"",
                           "\"\\ud800\\u0041\"",
                           "[\"\xFF\"]",
                           "[\"\xED\xA0\x80\"]"}) {
    EXPECT_FALSE(JSONReader::Read(json)) << json;
  }
}

TEST(JSONReaderTest, Options) {
  EXPECT_TRUE(JSONReader::Read("[1,]", JSON_ALLOW_TRAILING_COMMAS));
  // Whitespace on either side of the trailing comma makes no difference.
  EXPECT_TRUE(JSONReader::Read("{\"a\":1 , }", JSON_ALLOW_TRAILING_COMMAS));
  // Only one comma, and only after an element.
  for (const char* json : {"[1,,]", "[,]", "{,}", "[1,,2]"}) {
    EXPECT_FALSE(JSONReader::Read(json, JSON_ALLOW_TRAILING_COMMAS)) << json;
  }
  // Commas inside strings are text.
  EXPECT_EQ(
      ",]",
      JSONReader::Read("\",]\"", JSON_ALLOW_TRAILING_COMMAS)->GetString());
  EXPECT_EQ(1,
            JSONReader::Read("/* c */ 1 // d", JSON_ALLOW_COMMENTS)->GetInt());
  EXPECT_TRUE(JSONReader::Read(
      "[1, // last\n]", JSON_ALLOW_COMMENTS | JSON_ALLOW_TRAILING_COMMAS));
  // Comments are allowed but trailing commas are not, and a comment between the comma and the
  // bracket does not excuse the comma.
  EXPECT_FALSE(JSONReader::Read("[1, /* last */ ]", JSON_ALLOW_COMMENTS));

  // The literal is split after \xFF because "b" is a hex digit and would otherwise be taken into
  // the escape. The four strings hold a bad byte, a high surrogate followed by "x", a lone low
  // surrogate and a proper pair.
  std::optional<Value> replaced = JSONReader::Read(
      "[\"a\xFF"
      "b\", \"\\ud800x\", \"\\udc00\", \"\\ud83d\\ude00\"]",
      JSON_REPLACE_INVALID_CHARACTERS);
  ASSERT_TRUE(replaced);
  const Value::List& list = replaced->GetList();
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      list[0].GetString());
  // Only the broken escape turns into U+FFFD (EF BF BD); the "x" after it survives.
  EXPECT_EQ("\xEF\xBF\xBDx", list[1].GetString());
  EXPECT_EQ("\xEF\xBF\xBD", list[2].GetString());
  EXPECT_EQ("\xF0\x9F\x98\x80", list[3].GetString());  // A real pair is kept.
}

TEST(JSONReaderTest, DepthLimitIs200) {
  // The limit is inclusive: 200 open lists pass and the next one fails. The much deeper input must
  // be turned down in the same way.
  EXPECT_TRUE(JSONReader::Read(Nested(200)));
  EXPECT_FALSE(JSONReader::Read(Nested(201)));
  EXPECT_FALSE(JSONReader::Read(Nested(100000)));
  // The third argument replaces the default of 200, with the same inclusive meaning.
  EXPECT_TRUE(JSONReader::Read(Nested(3), JSON_PARSE_RFC, 3));
  EXPECT_FALSE(JSONReader::Read(Nested(4), JSON_PARSE_RFC, 3));
  // Brackets inside strings do not count.
  EXPECT_TRUE(JSONReader::Read("[\"" + std::string(300, '[') + "\"]"));
  JSONReader::Result result =
      JSONReader::ReadAndReturnValueWithError(Nested(201));
  ASSERT_FALSE(result.has_value());
  // Columns count from 1, so 201 is the first bracket beyond the limit.
  EXPECT_EQ("Line: 1, column: 201, Too much nesting.", result.error().message);
}

// Positions point at the start of the offending item. In the first case two spaces, the quoted
// key, the colon and a space fill columns 1 to 7, so "tru" starts at 8. A trailing comma is
// reported at the comma itself, not at the bracket on the next line.
TEST(JSONReaderTest, ErrorsNameLineAndColumn) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"{\n  \"a\": tru\n}", "Line: 2, column: 8, Syntax error."},
      {"[1,\n2,\n]", "Line: 2, column: 2, Trailing comma not allowed."},
      {"[\"\\ud800\"]", "Line: 1, column: 3, Invalid escape sequence."},
      {"[\"ok\xC3\"]",
       "Line: 1, column: 5, Unsupported encoding. JSON must be UTF-8."},
      {"1 2", "Line: 1, column: 3, Unexpected data after root element."},
      {"[1e400]", "Line: 1, column: 2, Number cannot be represented."},
  };
  for (const Case& c : cases) {
    JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(c.json);
    ASSERT_FALSE(result.has_value()) << c.json;
    EXPECT_EQ(c.message, result.error().message) << c.json;
  }
}

TEST(JSONReaderTest, ReadDictAndDuplicateKeys) {
  // A list is valid JSON, but ReadDict accepts only a dictionary at the root.
  EXPECT_FALSE(JSONReader::ReadDict("[1]"));
  std::optional<Value::Dict> dict = JSONReader::ReadDict(R"({"k":1,"k":2})");
  ASSERT_TRUE(dict);
  // The later duplicate replaces the earlier one, leaving a single entry.
  EXPECT_EQ(2, dict->FindInt("k"));
  EXPECT_EQ(1u, dict->size());
}

// The fuzz target's body over seeds and a bounded number of mutations of them:
// what is read writes back and reads again to the same value.
TEST(JSONReaderTest, FuzzBodyRoundTrips) {
  // Not every seed is plain valid JSON: one has a trailing comma and comments, one has bytes that
  // are not UTF-8, and one nests 210 lists, past the default limit of 200. The check must hold for
  // these as well.
  const std::string seeds[] = {
      R"({"a": [1, -0, 2.5e3, 1e308, -2147483648, 2147483648], "b": null})",
      R"([true, false, "\u00e9\ud83d\ude00\n", {"": {}}, [], 0.1])",
      "[1, 2, ] // c\n /* d */",
      "\"\xff\xfe\" ",
      std::string(210, '[') + std::string(210, ']'),
  };
  // Mostly characters with a meaning in JSON. The last two bytes form one UTF-8 character
  // together, so using just one of them can make the text ill-formed.
  const char kAlphabet[] = "[]{}\",:0123456789.eE+-\\u/*\n tfn\xc3\xa9";
  // The constant seed makes the generator produce the same sequence on each run, so a failure can
  // be repeated.
  std::mt19937 random(13);
  for (const std::string& seed : seeds) {
    ASSERT_TRUE(JsonReaderRoundTripHolds(seed)) << seed;
    // The explicit length drops the literal's terminating NUL, which would otherwise join the
    // alphabet.
    for (const std::string& input : welm::test::AlphabetEditsOf(
             seed, std::string_view(kAlphabet, sizeof kAlphabet - 1), 500,
             random)) {
      ASSERT_TRUE(JsonReaderRoundTripHolds(input)) << input;
    }
  }
}

}  // namespace
}  // namespace base
