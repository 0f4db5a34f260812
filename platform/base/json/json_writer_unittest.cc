/*
 * Compares the writer's exact output for scalars, escapes, containers and pretty printing, and
 * checks when it refuses to write. Successful writes mostly go through a small helper that also
 * expects success, while failures call the writer directly. One test sends the text back through
 * the reader to confirm that doubles keep their type.
 */
#include "base/json/json_writer.h"

#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// A failed write is recorded without ending the test, and the partial text is still returned for
// the caller's comparison.
std::string Write(const Value& value, int options = 0) {
  std::string json;
  EXPECT_TRUE(JSONWriter::WriteWithOptions(value, options, &json));
  return json;
}

TEST(JSONWriterTest, Scalars) {
  EXPECT_EQ("null", Write(Value()));
  EXPECT_EQ("true", Write(Value(true)));
  EXPECT_EQ("-3", Write(Value(-3)));
  EXPECT_EQ("1.0", Write(Value(1.0)));
  EXPECT_EQ("-0.5", Write(Value(-0.5)));
  EXPECT_EQ("1e+21", Write(Value(1e21)));
  EXPECT_EQ("3000000000.0", Write(Value(3e9)));
  EXPECT_EQ("1", Write(Value(1.0),
                       JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION));
}

TEST(JSONWriterTest, DoublesReadBackAsDoubles) {
  // Whole values are the critical ones, since without ".0" those within int32 would read back as
  // integers.
  for (double d : {1.0, 0.0, -2.0, 0.1, 1e300, 2147483648.0, 1e-7}) {
    std::optional<Value> back = JSONReader::Read(Write(Value(d)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->is_double()) << d;
    EXPECT_EQ(d, back->GetDouble());
  }
}

TEST(JSONWriterTest, EscapesStrings) {
  // Ill-formed input yields one U+FFFD per bad byte here: FF gives one, ED A0 80 gives three. A
  // well-formed C3 A9 passes through unescaped.
  struct Case {
    const char* input;
    const char* json;
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"\x01\x1F", R"("\u0001\u001F")"},
      {"</script>", R"("\u003C/script>")"},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"\xC3\xA9", "\"\xC3\xA9\""},
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.json, Write(Value(c.input))) << c.input;
  }
  // The explicit length keeps the embedded NUL, at which a plain C string would end.
  std::string nul("a\0b", 3);
  EXPECT_EQ(R"("a\u0000b")", Write(Value(nul)));
}

TEST(JSONWriterTest, ContainersAndPrettyPrint) {
  Value::Dict dict;
  // Keys go in as z, a, m and come out sorted.
  dict.Set("z", 1);
  dict.Set("a", Value::List().Append(true).Append("s"));
  dict.Set("m", Value::Dict());
  // Cloned because the dictionary is needed again for the pretty-printed check, which moves it.
  EXPECT_EQ(R"({"a":[true,"s"],"m":{},"z":1})", Write(Value(dict.Clone())));
  EXPECT_EQ(
      "{\n   \"a\": [ true, \"s\" ],\n   \"m\": {\n   },\n   \"z\": 1\n}\n",
      Write(Value(std::move(dict)), JSONWriter::OPTIONS_PRETTY_PRINT));
}

TEST(JSONWriterTest, BinaryAndDepthFail) {
  std::string json;
  EXPECT_FALSE(JSONWriter::Write(Value(Value::BlobStorage{1, 2}), &json));
  Value::Dict with_blob;
  with_blob.Set("b", Value::BlobStorage{1});
  with_blob.Set("k", 1);
  EXPECT_TRUE(JSONWriter::WriteWithOptions(
      with_blob, JSONWriter::OPTIONS_OMIT_BINARY_VALUES, &json));
  EXPECT_EQ(R"({"k":1})", json);

  // Starting from one empty list, 200 wrappings give 201 levels, one too many. Its first element
  // has exactly 200 and is written.
  Value deep(Value::Type::LIST);
  for (int i = 0; i < 200; ++i) {
    Value::List outer;
    outer.Append(std::move(deep));
    deep = Value(std::move(outer));
  }
  EXPECT_FALSE(JSONWriter::Write(deep, &json));
  EXPECT_TRUE(JSONWriter::Write(deep.GetList()[0], &json));
  EXPECT_EQ(std::nullopt, WriteJson(deep));
}

}  // namespace
}  // namespace base
