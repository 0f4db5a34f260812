/*
 * Writes a dictionary to a temporary directory and reads it back, then provokes an oversized, a
 * missing and a malformed file in turn.
 */
#include "base/json/json_file_value_serializer.h"

#include "base/files/scoped_temp_dir.h"
#include "base/test/test_file_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(JSONFileValueSerializerTest, RoundTripAndErrors) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath path = dir.GetPath().Append("v.json");
  Value::Dict dict;
  dict.Set("a", 1.5);
  ASSERT_TRUE(JSONFileValueSerializer(path).Serialize(dict));

  // Matches no JsonFileError, so the check below proves that success writes the code too.
  int error = -1;
  std::string message;
  std::unique_ptr<Value> back =
      JSONFileValueDeserializer(path).Deserialize(&error, &message);
  ASSERT_TRUE(back);
  EXPECT_EQ(JSONFileValueDeserializer::JSON_NO_ERROR, error);
  EXPECT_EQ(1.5, back->GetDict().FindDouble("a"));

  // The written object is longer than the three bytes allowed here.
  EXPECT_FALSE(
      JSONFileValueDeserializer(path, 0, 3).Deserialize(&error, &message));
  EXPECT_EQ(JSONFileValueDeserializer::JSON_FILE_TOO_LARGE, error);
  EXPECT_FALSE(JSONFileValueDeserializer(dir.GetPath().Append("none"))
                   .Deserialize(&error, nullptr));
  EXPECT_EQ(JSONFileValueDeserializer::JSON_NO_SUCH_FILE, error);
  test::WriteTestFile(dir.GetPath(), "bad.json", "{,}");
  EXPECT_FALSE(JSONFileValueDeserializer(dir.GetPath().Append("bad.json"))
                   .Deserialize(&error, &message));
  EXPECT_EQ(JSONFileValueDeserializer::JSON_PARSE_ERROR, error);
  // The comma is at byte 1, hence column 2. It follows no value, so it counts as a syntax error
  // and not as a trailing comma.
  EXPECT_EQ("Line: 1, column: 2, Syntax error.", message);
}

}  // namespace
}  // namespace base
