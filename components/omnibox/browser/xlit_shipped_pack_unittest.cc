// The transliteration pack the build puts into the shell's assets directory:
// the trained model of data/xlit/ and the word lists made from the installed
// dictionaries answer everyday words.

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "components/omnibox/browser/xlit_engine.h"
#include "components/omnibox/browser/xlit_unicode.h"
#include "gtest/gtest.h"

namespace {

scoped_refptr<XlitEngine> ShippedEngine() {
  return XlitEngine::LoadFromDir(base::FilePath(XLIT_SHIPPED_DIR));
}

TEST(XlitShippedPackTest, EverydayWordsComeOutInTheirScripts) {
  scoped_refptr<XlitEngine> engine = ShippedEngine();
  ASSERT_TRUE(engine) << XLIT_SHIPPED_DIR;
  struct Case {
    const char* language;
    const char16_t* typed;
    const char* expected;
  } cases[] = {
      {"hi", u"namaste", "नमस्ते"},   {"hi", u"namaste bharat", "नमस्ते भारत"},
      {"hi", u"Bharat", "भारत"},    {"hi", u"duniya", "दुनिया"},
      {"mr", u"marathi", "मराठी"},  {"bn", u"ami", "আমি"},
      {"ta", u"vanakkam", "வணக்கம்"},
  };
  Transliterator transliterator(engine);
  for (const Case& c : cases) {
    std::optional<std::u16string> result =
        transliterator.Transliterate(c.typed, c.language);
    ASSERT_TRUE(result) << c.language << " " << XlitUTF16ToUTF8(c.typed);
    EXPECT_EQ(XlitUTF16ToUTF8(*result), c.expected) << c.language;
  }
}

TEST(XlitShippedPackTest, EnglishWordsStayLatin) {
  scoped_refptr<XlitEngine> engine = ShippedEngine();
  ASSERT_TRUE(engine);
  Transliterator transliterator(engine);
  EXPECT_FALSE(transliterator.Transliterate(u"computer", "hi"));
  // Only the Hindi word changes.
  std::optional<std::u16string> mixed =
      transliterator.Transliterate(u"namaste computer", "hi");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(XlitUTF16ToUTF8(*mixed), "नमस्ते computer");
}

// The loaded model keeps one store of its weights and no per-word buffers
// between calls: at most twice the bytes of its tensors in the file.
TEST(XlitShippedPackTest, LoadedModelHoldsAtMostTwiceItsTensorBytes) {
  scoped_refptr<XlitEngine> engine = ShippedEngine();
  ASSERT_TRUE(engine);
  const XlitModel& model = engine->model();
  ASSERT_GT(model.tensor_bytes(), 0u);
  EXPECT_LE(model.held_bytes(), 2 * model.tensor_bytes())
      << model.held_bytes() << " bytes held for " << model.tensor_bytes()
      << " tensor bytes";
  // Generating allocates for the word and keeps nothing afterwards.
  const size_t before = model.held_bytes();
  EXPECT_FALSE(model.Generate("namaste", "hi").empty());
  EXPECT_EQ(model.held_bytes(), before);
}

}  // namespace
