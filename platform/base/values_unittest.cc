/*
 * Checks the value classes through their public interface: typed getters, dictionary and list
 * editing, dotted paths, cloning, merging and equality. Non-finite and extreme doubles are also
 * sent through the JSON writer, and the extremes are read back, with a log capture watching for
 * error lines. Each test builds its own values and shares no state with the others, but steps
 * within a test build on earlier ones, so their order matters.
 */
#include "base/values.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/scoped_log_capture.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ValuesTest, TypesAndGetters) {
  EXPECT_TRUE(Value().is_none());
  EXPECT_EQ(Value::Type::STRING, Value("s").type());
  EXPECT_EQ(Value::Type::BOOLEAN, Value(true).type());
  EXPECT_EQ(2.0, Value(2).GetDouble());            // Ints read as doubles...
  EXPECT_EQ(std::nullopt, Value(2.0).GetIfInt());  // ...but not the reverse.
  EXPECT_EQ(nullptr, Value(1).GetIfString());
  EXPECT_EQ("\xC3\xA9", Value(u"\u00E9").GetString());
  // Equality includes the type, even though both read as 1.0 through GetDouble().
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_EQ(Value(1), 1);
}

TEST(ValuesTest, NonFiniteDoublesAreStoredAsZeroAndReported) {
  for (const double value :
       {std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::nan("")}) {
    // Names the failing number in the output, as all iterations share the same lines.
    SCOPED_TRACE(value);
    // Created anew in each iteration and before the value is stored, so an earlier message cannot
    // satisfy the check.
    test::ScopedLogCapture log;
    Value::Dict dict;
    dict.Set("x", value);
    EXPECT_EQ(0.0, dict.FindDouble("x"));
    EXPECT_TRUE(log.Contains(logging::LOGGING_ERROR,
                             "base::Value: a non-finite double"));
    std::string json;
    ASSERT_TRUE(JSONWriter::Write(dict, &json));
    EXPECT_EQ(R"({"x":0.0})", json);
  }
  // The extremes that are finite are kept, through JSON too, without a word.
  for (const double value : {std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::denorm_min()}) {
    SCOPED_TRACE(value);
    test::ScopedLogCapture log;
    std::string json;
    ASSERT_TRUE(JSONWriter::Write(Value(value), &json));
    // The comparison is exact, so the written text must carry enough digits to restore the very
    // same double, down to the smallest denormal.
    EXPECT_EQ(value, JSONReader::Read(json)->GetDouble());
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(ValuesTest, DictKeepsKeysSorted) {
  Value::Dict dict;
  dict.Set("b", 2);
  dict.Set("a", "x");
  dict.Set("c", 3.5);
  std::vector<std::string> keys;
  // The keys went in as b, a, c, so insertion order would fail the check below.
  for (const auto [key, value] : dict) {
    keys.push_back(key);
  }
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), keys);
  EXPECT_EQ(2, dict.FindInt("b"));
  EXPECT_EQ(2.0, dict.FindDouble("b"));
  EXPECT_EQ(std::nullopt, dict.FindInt("c"));
  EXPECT_EQ(nullptr, dict.FindString("b"));
  EXPECT_EQ("x", *dict.FindString("a"));
  // Replaces both value and type under an existing key, so the size stays at 3.
  dict.Set("b", "replaced");
  EXPECT_EQ(3u, dict.size());
  EXPECT_TRUE(dict.Remove("b"));
  EXPECT_FALSE(dict.Remove("b"));
  std::optional<Value> extracted = dict.Extract("c");
  ASSERT_TRUE(extracted);
  EXPECT_EQ(3.5, extracted->GetDouble());
  EXPECT_EQ(1u, dict.size());
}

TEST(ValuesTest, DottedPaths) {
  Value::Dict dict;
  dict.SetByDottedPath("a.b.c", 1);
  EXPECT_EQ(1, dict.FindIntByDottedPath("a.b.c"));
  EXPECT_NE(nullptr, dict.FindDictByDottedPath("a.b"));
  dict.Set("x", 5);
  dict.SetByDottedPath("x.y",
                       true);  // A non-dictionary on the way is replaced.
  EXPECT_EQ(true, dict.FindBoolByDottedPath("x.y"));
  EXPECT_EQ(nullptr, dict.FindByDottedPath("a.z.c"));
  // y holds a boolean here, so the walk cannot go deeper and yields null.
  EXPECT_EQ(nullptr, dict.FindByDottedPath("x.y.z"));
  EXPECT_TRUE(dict.RemoveByDottedPath("a.b.c"));
  // Removing the leaf does not prune its parents: a.b remains as an empty dictionary.
  EXPECT_TRUE(dict.FindDictByDottedPath("a.b")->empty());
}

TEST(ValuesTest, CloneMergeAndEquality) {
  Value::Dict base_dict;
  // n.keep exists only in the base and n.over in both, which tells a recursive merge from a
  // replacement of n as a whole.
  base_dict.SetByDottedPath("n.keep", 1);
  base_dict.SetByDottedPath("n.over", 1);
  base_dict.Set("l", Value::List().Append(1));
  Value::Dict other;
  other.SetByDottedPath("n.over", 2);
  other.Set("l", Value::List().Append(2));
  Value::Dict merged = base_dict.Clone();
  // Merge() takes its argument by value and Dict cannot be copied, hence the move; |other| is not
  // used again.
  merged.Merge(std::move(other));
  EXPECT_EQ(1, merged.FindIntByDottedPath("n.keep"));
  EXPECT_EQ(2, merged.FindIntByDottedPath("n.over"));
  EXPECT_EQ(Value::List().Append(2),
            *merged.FindList("l"));  // Lists are replaced, not joined.
  EXPECT_EQ(1, base_dict.FindIntByDottedPath("n.over"));  // The clone was deep.
  EXPECT_NE(base_dict, merged);
  EXPECT_EQ(base_dict, base_dict.Clone());
}

TEST(ValuesTest, List) {
  Value::List list;
  list.Append(1);
  list.Append("two");
  list.Append(Value::Dict());
  ASSERT_EQ(3u, list.size());
  EXPECT_EQ("two", list[1].GetString());
  EXPECT_TRUE(list.contains(Value(1)));
  list.erase(list.begin());
  EXPECT_EQ("two", list.front().GetString());
  // The list is now "two", a dictionary, "two". The matches are not adjacent, and removing both
  // leaves just the dictionary.
  list.Append("two");
  EXPECT_EQ(2u, list.EraseValue(Value("two")));
  EXPECT_EQ(1u, list.size());
  Value::List copy = list.Clone();
  EXPECT_EQ(list, copy);
}

}  // namespace
}  // namespace base
