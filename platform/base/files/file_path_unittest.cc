/*
 * Pins down the textual rules of FilePath with literal inputs and expected results; no file is
 * opened or created. The cases that run in loops stream the path into the failure message, because
 * the line alone would not tell which entry failed.
 */
#include "base/files/file_path.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(FilePathTest, DirNameAndBaseName) {
  // The slash cases carry the weight: "/" is its own directory and base name, "" has the directory
  // "." but an empty base name, and doubled slashes show up in neither part.
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
  } cases[] = {
      {"/a/b", "/a", "b"}, {"/a/b/", "/a", "b"}, {"a", ".", "a"},
      {"a/", ".", "a"},    {"/", "/", "/"},      {"", ".", ""},
      {"/a", "/", "a"},    {"a//b", "a", "b"},   {"//a", "/", "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dir, FilePath(c.path).DirName().value()) << c.path;
    EXPECT_EQ(c.base, FilePath(c.path).BaseName().value()) << c.path;
  }
}

TEST(FilePathTest, Append) {
  EXPECT_EQ("/a/b", FilePath("/a").Append("b").value());
  EXPECT_EQ("/a/b", FilePath("/a/").Append("b").value());
  EXPECT_EQ("/b", FilePath("/").Append("b").value());
  // Joining to "" or "." must not leave a leading "/" or "./" on the result.
  EXPECT_EQ("b", FilePath("").Append("b").value());
  EXPECT_EQ("b/c", FilePath(".").Append(FilePath("b/c")).value());
  EXPECT_EQ("/a", FilePath("/a").Append("").value());
}

TEST(FilePathTest, ReferencesParentOnlyForDotDotComponents) {
  for (const char* path :
       {"..", "../a", "a/..", "a/../b", "/a/b/..", "a/../"}) {
    EXPECT_TRUE(FilePath(path).ReferencesParent()) << path;
  }
  // Dots within a longer name, or three and four in a row, make ordinary names; only a component
  // of exactly two counts.
  for (const char* path :
       {"a..b", "..a", "a/...", "a/.b", "./a", "", "a/b..", "...."}) {
    EXPECT_FALSE(FilePath(path).ReferencesParent()) << path;
  }
}

TEST(FilePathTest, Extensions) {
  EXPECT_EQ(".txt", FilePath("/a/b.txt").Extension());
  EXPECT_EQ(".tar.gz", FilePath("x.tar.gz").Extension());
  EXPECT_EQ(".gz", FilePath("x.tar.gz").FinalExtension());
  // The only dot sits in the directory part, which BaseName() removes first.
  EXPECT_EQ("", FilePath("/a.dir/file").Extension());
  EXPECT_EQ("", FilePath(".bashrc").Extension());
  EXPECT_EQ("/a/b", FilePath("/a/b.json").RemoveExtension().value());
  EXPECT_EQ("a.json.bad", FilePath("a.json").AddExtension("bad").value());
  EXPECT_EQ("a.json.bad", FilePath("a.json").AddExtension(".bad").value());
  EXPECT_EQ("a.onnx", FilePath("a.json").ReplaceExtension("onnx").value());
  EXPECT_TRUE(FilePath("A.JSON").MatchesExtension(".json"));
}

TEST(FilePathTest, ComponentsAndParents) {
  EXPECT_EQ((std::vector<std::string>{"/", "a", "b"}),
            FilePath("/a//b/").GetComponents());
  EXPECT_EQ((std::vector<std::string>{"a"}), FilePath("a").GetComponents());
  EXPECT_TRUE(FilePath("/a").IsAbsolute());
  EXPECT_FALSE(FilePath("a/b").IsAbsolute());
  EXPECT_TRUE(FilePath("/a").IsParent(FilePath("/a/b/c")));
  // A plain string prefix test would wrongly accept this pair.
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/ab")));
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/a")));
  FilePath relative;
  EXPECT_TRUE(FilePath("/a").AppendRelativePath(FilePath("/a/b/c"), &relative));
  EXPECT_EQ("b/c", relative.value());
  EXPECT_LT(FilePath("a"), FilePath("b"));
  // Two UTF-8 bytes become a single UTF-16 unit.
  EXPECT_EQ(FilePath::FromUTF8Unsafe("\xC3\xA9").AsUTF16Unsafe(), u"\u00E9");
}

}  // namespace
}  // namespace base
