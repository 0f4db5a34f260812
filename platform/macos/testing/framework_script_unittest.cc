/*
 * Checks the JSON reader for framework scripts from both sides: a well-formed script must land in
 * the right fields of Script, and malformed ones must be refused with a message.
 */
#include "macos/testing/framework_script.h"

#include "gtest/gtest.h"

namespace macos_testing {
namespace {

TEST(FrameworkScriptTest, ReadsTheJsonForm) {
  std::string error;
  std::optional<Script> script = ScriptFromJson(R"({
    "clock": "virtual",
    "locales": {"en_IN": {"supported": true, "install": {"seconds": 2},
                          "analyzer": {"sample_rate": 48000, "faults": ["start"],
                                       "results": [{"after_frames": 5, "final": true,
                                                    "text": "hi"}]}}},
    "translation": {"pairs": [{"from": "es-ES", "to": "en", "installed": true}]}
  })",
                                                &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->clock, Script::Clock::kVirtual);
  // The JSON key is "en_IN", but locales are keyed by BCP 47 identifiers, so the underscore has to
  // come back as a hyphen.
  ASSERT_TRUE(script->locales.count("en-IN"));
  const LocaleScript& locale = script->locales.at("en-IN");
  EXPECT_TRUE(locale.supported);
  // The JSON leaves this field out, so it keeps the struct's default.
  EXPECT_FALSE(locale.installed);
  EXPECT_EQ(locale.install.seconds, 2);
  EXPECT_EQ(locale.analyzer.sample_rate, 48000);
  EXPECT_EQ(locale.analyzer.faults, std::set<Fault>{Fault::kStart});
  ASSERT_EQ(locale.analyzer.results.size(), 1u);
  EXPECT_EQ(locale.analyzer.results[0].after_frames, 5);
  EXPECT_TRUE(locale.analyzer.results[0].is_final);
  // Written as "es-ES" but stored under the minimal identifier "es".
  EXPECT_EQ(script->translation_pairs.at(LanguagePair{"es", "en"}), true);
}

TEST(FrameworkScriptTest, RefusesBadScriptsWithAReason) {
  // In order: not JSON at all, a root that is no object, an unknown clock, an unknown fault, and a
  // string where a boolean belongs.
  for (const char* json :
       {"not json", "[]", R"({"clock": "sundial"})",
        R"({"locales": {"en-US": {"analyzer": {"faults": ["gremlins"]}}}})",
        R"({"locales": {"en-US": {"supported": "yes"}}})"}) {
    std::string error;
    EXPECT_FALSE(ScriptFromJson(json, &error)) << json;
    EXPECT_FALSE(error.empty()) << json;
  }
}

}  // namespace
}  // namespace macos_testing
