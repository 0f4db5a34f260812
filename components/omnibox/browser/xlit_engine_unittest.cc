/*
 * Tests the word-by-word replacement with a generator that answers from a table, the reranking
 * with a fixture word list, and loading and generation with engines read from fixture directories.
 * The table tests share one test fixture whose generator counts its calls by language and word,
 * which lets them tell a cached answer from a new one. The loading tests build damaged directories
 * from copies of fixture files and remove them again.
 */
#include "components/omnibox/browser/xlit_engine.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "components/omnibox/browser/xlit_paths.h"
#include "components/omnibox/browser/xlit_test_util.h"
#include "components/omnibox/browser/xlit_unicode.h"
#include "gtest/gtest.h"

namespace {

constexpr char16_t kNamasteHi[] =
    u"\u0928\u092E\u0938\u094D\u0924\u0947";    // listed, 900
constexpr char16_t kAbHi[] = u"\u0905\u092C";   // listed, 10
constexpr char16_t kKalHi[] = u"\u0915\u0932";  // listed, 30

// A generator that answers from a table and counts its calls.
class FakeGenerator {
 public:
  // The call is counted before the table is searched, so words without an answer count too.
  // Answers depend on the word alone, which lets one entry serve tests in several languages.
  std::vector<XlitCandidate> Generate(std::string_view word,
                                      std::string_view language) {
    ++calls[std::string(language) + " " + std::string(word)];
    auto it = answers.find(std::string(word));
    return it == answers.end() ? std::vector<XlitCandidate>() : it->second;
  }

  // The callback holds a bare pointer, so this object must outlive whatever runs it.
  XlitCandidateGenerator Callback() {
    return base::BindRepeating(&FakeGenerator::Generate,
                               base::Unretained(this));
  }

  std::map<std::string, std::vector<XlitCandidate>> answers;
  std::map<std::string, int> calls;
};

class TransliteratorTest : public testing::Test {
 protected:
  void SetUp() override {
    word_list_ = XlitWordList::Parse(MapXlitFixture("words/valid.bin"));
    ASSERT_TRUE(word_list_);
    generator_.answers["namaste"] = {{kNamasteHi, 0.6}, {u"\u0928\u092E", 0.4}};
    generator_.answers["dosto"] = {
        {u"\u0926\u094B\u0938\u094D\u0924\u094B", 0.9}};
    generator_.answers["xyz"] = {{u"\u0915\u0916", 0.9}};
    // Each candidate falls to the cleaning for its own reason: a bare marker, a text that is empty
    // once its joiner is gone, and markers with a letter before or after them.
    generator_.answers["dropped"] = {
        {u"<unk>", 0.5}, {u"\u200C", 0.3}, {u"a</s>", 0.1}, {u"<pad>b", 0.1}};
    generator_.answers["zwnj"] = {{u"\u0915\u200C\u0916", 0.5}};
    generator_.answers["candra"] = {{u"\u0905\u0945\u0905\u0945\u0915", 0.5}};
    transliterator_ = std::make_unique<Transliterator>(word_list_.get(),
                                                       generator_.Callback());
  }

  std::optional<std::u16string> Run(std::u16string_view text,
                                    std::string_view language = "hi") {
    return transliterator_->Transliterate(text, language);
  }

  // The declaration order matters: members are destroyed in reverse, so the transliterator goes
  // before the word list and generator it points to.
  std::unique_ptr<XlitWordList> word_list_;
  FakeGenerator generator_;
  std::unique_ptr<Transliterator> transliterator_;
};

TEST_F(TransliteratorTest, WordsAreReplacedAndSeparatorsKept) {
  EXPECT_EQ(
      Run(u"namaste dosto!"),
      std::u16string(kNamasteHi) + u" \u0926\u094B\u0938\u094D\u0924\u094B!");
  // A digit ends the run of letters, so "xyz" is looked up by itself and "123" is copied behind
  // its spelling.
  EXPECT_EQ(Run(u"xyz123"),
            u"\u0915\u0916"
            u"123");
}

TEST_F(TransliteratorTest, EnglishWordsStayAndNeverReachTheModelOrCache) {
  // Nothing was replaced, so the output equals the input and the result is empty rather than a
  // copy of the text.
  EXPECT_EQ(Run(u"hello world"), std::nullopt);
  EXPECT_EQ(Run(u"hello namaste"), u"hello " + std::u16string(kNamasteHi));
  // count() is used because operator[] would insert an entry for the missing key.
  EXPECT_EQ(generator_.calls.count("hi hello"), 0u);
  EXPECT_EQ(transliterator_->cache_size_for_testing(), 1u);
}

TEST_F(TransliteratorTest, RejectedQueriesAnswerNothing) {
  EXPECT_EQ(Run(u""), std::nullopt);
  EXPECT_EQ(Run(u"a"), std::nullopt);
  EXPECT_EQ(Run(u"caf\u00E9 namaste"), std::nullopt);
  // The last query contains "namaste", which has an answer, so an empty call table shows that the
  // whole text was refused before any word was tried.
  EXPECT_TRUE(generator_.calls.empty());
}

TEST_F(TransliteratorTest, LongRunsStayLatin) {
  // 32 letters is the longest run that reaches the generator and 33 is one past it. Both come back
  // unchanged, so only the call counts tell them apart.
  const std::u16string run32(32, u'q');
  const std::u16string run33(33, u'q');
  EXPECT_EQ(Run(run33), std::nullopt);
  EXPECT_EQ(generator_.calls.count("hi " + std::string(33, 'q')), 0u);
  EXPECT_EQ(Run(run32), std::nullopt);  // no answer for it, but it was asked
  EXPECT_EQ(generator_.calls["hi " + std::string(32, 'q')], 1);
}

TEST_F(TransliteratorTest, MixedCaseUsesTheLowerCaseWord) {
  // The table has only the lower-case word, so an answer shows that the run was lowered before the
  // lookup.
  EXPECT_EQ(Run(u"NaMaStE"), kNamasteHi);
  EXPECT_EQ(generator_.calls["hi namaste"], 1);
  // Unanswered words come back as typed.
  EXPECT_EQ(Run(u"QwErTy namaste"), u"QwErTy " + std::u16string(kNamasteHi));
}

TEST_F(TransliteratorTest, EachWordReachesTheModelOncePerLanguage) {
  // The second occurrence is served from the cache filled by the first, within the same text.
  EXPECT_EQ(Run(u"namaste namaste"),
            std::u16string(kNamasteHi) + u" " + std::u16string(kNamasteHi));
  // The cache key is built from the lower-case word, so "Namaste" finds the same entry and the
  // count stays at 1.
  EXPECT_EQ(Run(u"Namaste"), kNamasteHi);
  EXPECT_EQ(generator_.calls["hi namaste"], 1);
  // The language is part of the key, so the same word in another language is a miss and calls the
  // generator again.
  Run(u"namaste", "mr");
  EXPECT_EQ(generator_.calls["mr namaste"], 1);
}

TEST_F(TransliteratorTest, MarkersAndEmptyTextsAreDropped) {
  EXPECT_EQ(Run(u"dropped"), std::nullopt);
  EXPECT_EQ(Run(u"dropped"), std::nullopt);
  // Cached with an empty spelling: the model ran once.
  EXPECT_EQ(generator_.calls["hi dropped"], 1);
  EXPECT_EQ(Run(u"zwnj"), u"\u0915\u0916");
}

TEST_F(TransliteratorTest, MarathiRuleOnlyForMarathi) {
  // Both pairs in the candidate U+0905 U+0945 U+0905 U+0945 U+0915 are joined, leaving three
  // characters of five.
  EXPECT_EQ(Run(u"candra", "mr"), u"\u0972\u0972\u0915");
  EXPECT_EQ(Run(u"candra", "hi"), u"\u0905\u0945\u0905\u0945\u0915");
}

TEST_F(TransliteratorTest, CacheIsEmptiedWhenFull) {
  for (size_t i = 0; i < Transliterator::kMaxCacheEntries; ++i) {
    std::u16string word;
    // Writes i in base 26 with the lowest digit first, so each i gives a different word: 27 gives
    // "bbaa", asked as "zbbaa". Four letters allow 456976 words, far more than the cache holds.
    for (size_t n = i; word.size() < 4; n /= 26) {
      word.push_back(static_cast<char16_t>(u'a' + n % 26));
    }
    // The generator has no answer for these words, but their empty spellings still take a cache
    // entry each. The count below also relies on none of them being in the English list.
    Run(u"z" + word);
  }
  EXPECT_EQ(transliterator_->cache_size_for_testing(),
            Transliterator::kMaxCacheEntries);
  // A miss on the full cache empties it before storing, so this word is the only entry left.
  Run(u"namaste");
  EXPECT_EQ(transliterator_->cache_size_for_testing(), 1u);
}

TEST(RerankWithWordListTest, ListedWordsFirstByCombinedScore) {
  std::unique_ptr<XlitWordList> list =
      XlitWordList::Parse(MapXlitFixture("words/valid.bin"));
  ASSERT_TRUE(list);
  // A unlisted (0.5), B listed 10 (0.3), C listed 30 (0.2): B 0.27 + 0.025, C
  // 0.18 + 0.075.
  std::vector<XlitCandidate> reranked = RerankWithWordList(
      {{u"A", 0.5}, {kAbHi, 0.3}, {kKalHi, 0.2}}, *list, "hi");
  ASSERT_EQ(reranked.size(), 3u);
  EXPECT_EQ(reranked[0].text, kAbHi);
  EXPECT_EQ(reranked[1].text, kKalHi);
  EXPECT_EQ(reranked[2].text, u"A");
  // Nothing listed, or no list for the language: the model's order stays.
  reranked = RerankWithWordList({{u"A", 0.1}, {u"B", 0.5}}, *list, "hi");
  // A stays ahead of the higher scoring B: unlisted words all combine to 0 and keep the order they
  // came in, whatever their scores.
  EXPECT_EQ(reranked[0].text, u"A");
  reranked = RerankWithWordList({{u"A", 0.1}, {kKalHi, 0.5}}, *list, "ta");
  EXPECT_EQ(reranked[0].text, u"A");
}

// The process id keeps test processes running at the same time apart, and remove_all clears what
// an earlier run with the same id may have left.
std::filesystem::path MakeTempDir(const std::string& name) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("xlit_engine_unittest_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(XlitEngineTest, LoadsFromADirectory) {
  scoped_refptr<XlitEngine> engine =
      XlitEngine::LoadFromDir(XlitFixtureFilePath("engine/indicxlit"));
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->word_list().Lookup("en", "the"), 100u);
  EXPECT_EQ(engine->model().language_tags().count("hi"), 1u);
}

TEST(XlitEngineTest, LoadUsesTheAssetsDirectory) {
  SetXlitAssetsDirectory(XlitFixtureFilePath("engine"));
  EXPECT_TRUE(XlitEngine::Load());
  // This directory exists but yields no engine, so a failed load is told apart from one that never
  // looked at the new setting.
  SetXlitAssetsDirectory(XlitFixtureFilePath("forward"));
  EXPECT_FALSE(XlitEngine::Load());
  // The setting outlives the test, so it is put back for the tests that follow.
  SetXlitAssetsDirectory({});
}

TEST(XlitEngineTest, MissingOrDamagedFilesGiveNoEngine) {
  const std::filesystem::path source = XlitFixturePath("engine/indicxlit");
  // A null name leaves that file out. A damaged file is copied under the name the loader expects,
  // so it is its content that gets refused.
  struct {
    const char* name;
    const char* model;
    const char* words;
  } cases[] = {
      {"no_files", nullptr, nullptr},
      {"no_words", "engine/indicxlit/xlit-model.bin", nullptr},
      {"no_model", nullptr, "engine/indicxlit/xlit-words.bin"},
      {"bad_model", "model/weight_nan.bin", "engine/indicxlit/xlit-words.bin"},
      {"bad_words", "engine/indicxlit/xlit-model.bin",
       "words/member_array.bin"},
  };
  for (const auto& c : cases) {
    std::filesystem::path dir = MakeTempDir(c.name);
    // copy_file fails when the target exists, which the freshly made directory rules out.
    if (c.model) {
      std::filesystem::copy_file(XlitFixturePath(c.model),
                                 dir / kXlitModelFileName);
    }
    if (c.words) {
      std::filesystem::copy_file(XlitFixturePath(c.words),
                                 dir / kXlitWordsFileName);
    }
    EXPECT_FALSE(XlitEngine::LoadFromDir(base::FilePath(dir.string())))
        << c.name;
    std::filesystem::remove_all(dir);
  }
  // Here the directory itself does not exist, unlike in the "no_files" case.
  EXPECT_FALSE(XlitEngine::LoadFromDir(XlitFixtureFilePath("absent")));
}

TEST(XlitEngineTest, GenerateRefusesUnsupportedInput) {
  scoped_refptr<XlitEngine> engine =
      XlitEngine::LoadFromDir(XlitFixtureFilePath("engine/indicxlit"));
  ASSERT_TRUE(engine);
  const XlitModel& model = engine->model();
  // One letter past the longest accepted word; the 32-letter word further down is the accepted
  // neighbour of this limit.
  const std::string long_word(33, 'a');
  for (std::string_view word :
       {std::string_view(), std::string_view("abc1"), std::string_view("Abc"),
        std::string_view(long_word)}) {
    EXPECT_TRUE(model.Generate(word, "hi").empty()) << word;
  }
  EXPECT_TRUE(model.Generate("abc", "en").empty());
  EXPECT_TRUE(model.Generate("abc", "ur").empty());  // no tag in this model
  std::vector<XlitCandidate> candidates =
      model.Generate(std::string(32, 'a'), "hi");
  EXPECT_GE(candidates.size(), 1u);
  candidates = model.Generate("namaste", "hi");
  ASSERT_GE(candidates.size(), 1u);
  ASSERT_LE(candidates.size(), 4u);
  // Scores lie above 0 and up to 1 and do not rise along the list. The reranking leans on this
  // order when it breaks ties.
  for (size_t i = 0; i < candidates.size(); ++i) {
    EXPECT_FALSE(candidates[i].text.empty());
    EXPECT_GT(candidates[i].score, 0.0);
    EXPECT_LE(candidates[i].score, 1.0);
    if (i > 0) {
      EXPECT_LE(candidates[i].score, candidates[i - 1].score);
    }
  }
}

// The transliterator over an engine whose model's candidates depend on the
// word and the language: each text comes out as the reference chose it, with
// the word list's entry reordering one word's candidates, "the" left as an
// English word and the digits kept.
TEST(XlitEngineTest, TransliteratorOverTheEngine) {
  scoped_refptr<XlitEngine> engine =
      XlitEngine::LoadFromDir(XlitFixtureFilePath("generate/indicxlit"));
  ASSERT_TRUE(engine);
  Transliterator transliterator(engine);
  EXPECT_EQ(transliterator.Transliterate(u"the hello", "hi"), std::nullopt);
  EXPECT_EQ(transliterator.Transliterate(u"namaste", "en"), std::nullopt);
  const auto manifest = ReadXlitFixtureJson("generate/manifest.json");
  // Without this an empty list would let the loop pass without comparing anything.
  ASSERT_FALSE(manifest["transliterations"].empty());
  for (const auto& c : manifest["transliterations"]) {
    const std::string text = c["text"];
    SCOPED_TRACE(text);
    std::optional<std::u16string> result = transliterator.Transliterate(
        XlitUTF8ToUTF16(text), c["language"].get<std::string>());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, XlitUTF8ToUTF16(c["expected"].get<std::string>()));
  }
}

}  // namespace
