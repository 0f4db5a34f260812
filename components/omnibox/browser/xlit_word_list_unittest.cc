#include "components/omnibox/browser/xlit_word_list.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "components/omnibox/browser/xlit_test_util.h"
#include "components/omnibox/browser/xlit_word_list_fuzzer_body.h"
#include "gtest/gtest.h"

namespace {

std::unique_ptr<XlitWordList> ParseFixture(const std::string& file) {
  return XlitWordList::Parse(MapXlitFixture("words/" + file));
}

struct FileCase {
  std::string name;
  std::string file;
  bool accept;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<FileCase> FileCases() {
  std::vector<FileCase> cases;
  for (const auto& row : ReadXlitFixtureJson("words/manifest.json")) {
    cases.push_back({row["name"], row["file"], row["expect"] == "accept"});
  }
  return cases;
}

class XlitWordListFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(XlitWordListFileTest, AcceptsOrRefuses) {
  EXPECT_EQ(ParseFixture(GetParam().file) != nullptr, GetParam().accept);
}

INSTANTIATE_TEST_SUITE_P(Bounds,
                         XlitWordListFileTest,
                         testing::ValuesIn(FileCases()),
                         [](const testing::TestParamInfo<FileCase>& info) {
                           return info.param.name;
                         });

TEST(XlitWordListTest, Lookups) {
  std::unique_ptr<XlitWordList> list = ParseFixture("valid.bin");
  ASSERT_TRUE(list);
  struct {
    const char* language;
    std::string word;
    std::optional<uint32_t> score;
  } cases[] = {
      {"en", "the", 100},
      {"en", "hello", 5},
      {"en", "world", 3},
      {"en", "ab", 7},
      {"en", "abc", 8},
      {"en", "a", std::nullopt},  // a prefix of stored words
      {"en", "abcd", std::nullopt},
      {"en", "Hello", std::nullopt},  // no case folding
      {"en", "", std::nullopt},
      {"en", "ab\xc3\xa9", 11},  // bytes of 0x80 and above sort after "abz"
      {"en", "abz", 12},
      {"en", "zzz", std::nullopt},
      {"hi", "\u0928\u092E\u0938\u094D\u0924\u0947", 900},
      {"hi", "\u0915\u092E\u0932", 40},
      {"hi", "\u0905\u092C", 10},
      {"hi", "the", std::nullopt},
      {"ta", "the", std::nullopt},  // no such list
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list->Lookup(c.language, c.word), c.score)
        << c.language << " " << c.word;
  }
  EXPECT_TRUE(list->HasLanguage("hi"));
  EXPECT_FALSE(list->HasLanguage("ta"));
}

TEST(XlitWordListTest, EmptyIndexKnowsNoLanguage) {
  std::unique_ptr<XlitWordList> list = ParseFixture("index_empty.bin");
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->HasLanguage("en"));
  EXPECT_EQ(list->Lookup("en", "the"), std::nullopt);
}

TEST(XlitWordListTest, EmptyListAtFileEnd) {
  std::unique_ptr<XlitWordList> list =
      ParseFixture("offset_at_file_end_count_0.bin");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Lookup("xx", "the"), std::nullopt);
  EXPECT_EQ(list->Lookup("en", "the"), 100u);
}

// A record that points into the last 5 bytes of the file, or whose text runs
// past the end, ends the lookups that reach it with "not found", without
// reading past the file.
TEST(XlitWordListTest, DamagedRecordsAnswerNothing) {
  for (const char* file :
       {"record_in_last_5_bytes.bin", "record_text_past_end.bin"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<XlitWordList> list = ParseFixture(file);
    ASSERT_TRUE(list);
    // Three records: every lookup probes the middle one (beta) first.
    EXPECT_EQ(list->Lookup("en", "beta"), std::nullopt);
    EXPECT_EQ(list->Lookup("en", "alpha"), std::nullopt);
    EXPECT_EQ(list->Lookup("en", "gamma"), std::nullopt);
  }
}

TEST(XlitWordListTest, MissingFileCannotBeMapped) {
  EXPECT_FALSE(MapXlitFixture("words/absent.bin"));
  EXPECT_FALSE(XlitWordList::Parse(nullptr));
  EXPECT_FALSE(XlitWordList::Parse(std::make_unique<base::MemoryMappedFile>()));
}

// The fuzz target's body over every fixture (its verdict is the parser's) and
// over mutations of the valid file and of the damaged ones: it never crashes
// and never reads outside the mapping.
TEST(XlitWordListTest, FuzzBodySurvivesFixturesAndMutations) {
  for (const FileCase& c : FileCases()) {
    const std::vector<uint8_t> bytes = ReadXlitFixture("words/" + c.file);
    EXPECT_EQ(XlitWordListFuzzOneInput(bytes.data(), bytes.size()), c.accept)
        << c.name;
  }
  std::mt19937 random(77);
  int accepted = 0;
  for (const char* seed : {"valid.bin", "record_in_last_5_bytes.bin",
                           "record_text_past_end.bin"}) {
    const std::vector<uint8_t> original =
        ReadXlitFixture(std::string("words/") + seed);
    ASSERT_FALSE(original.empty()) << seed;
    for (int i = 0; i < 400; ++i) {
      std::vector<uint8_t> bytes = original;
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
          case 0:
            bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
          case 1:
            bytes[at] = static_cast<uint8_t>(random());
            break;
          case 2:
            bytes.resize(at);
            break;
          default:
            bytes[at] =
                static_cast<uint8_t>("{}\":,0123456789 "[random() % 17]);
            break;
        }
      }
      accepted += XlitWordListFuzzOneInput(bytes.data(), bytes.size());
    }
  }
  // Edits in the records keep the index valid.
  EXPECT_GT(accepted, 0);
}

}  // namespace
