/*
 * Checks the resource store, template filling and base64 decoding. Some tests build a small store
 * by hand to isolate one rule, while others use the shared test resources or compile a whole
 * engine to see a list's permission reach the injected script.
 */
#include "adblock_engine/resources.h"

#include "adblock_engine/engine_test_util.h"
#include "adblock_engine/text_util.h"
#include "gtest/gtest.h"

namespace adblock_core {
namespace {

Resource Make(std::string name, std::string mime, std::string base64) {
  Resource r;
  r.name = std::move(name);
  // An empty media type marks the resource as a template; it must be read before the next line
  // moves it away.
  r.is_template = mime.empty();
  r.mime = std::move(mime);
  r.content_base64 = std::move(base64);
  return r;
}

TEST(ResourceStorage, RefusesBadResourcesAndKeepsTheRest) {
  ResourceStorage storage;
  EXPECT_TRUE(storage.Add(Make("a.js", "application/javascript", "YQ==")));
  // Empty content is valid base64, so each refusal with "" comes from the name, media type or
  // alias under test.
  EXPECT_FALSE(storage.Add(Make("", "text/plain", "")));
  EXPECT_FALSE(storage.Add(Make("b", "text/plain", "not base64!")));
  EXPECT_FALSE(storage.Add(Make("c", "text/plain\r\nX-Evil: 1", "")));
  EXPECT_FALSE(storage.Add(Make("d", "plain", "")));
  EXPECT_FALSE(storage.Add(Make("a.js", "text/plain", "")));  // name taken
  Resource aliased = Make("e", "text/plain", "");
  aliased.aliases = {"a.js"};
  // The alias collides with the stored name, and the final size of 1 shows that no refused entry
  // was kept.
  EXPECT_FALSE(storage.Add(aliased));
  EXPECT_EQ(storage.size(), 1u);
}

TEST(ResourceStorage, RedirectDataUrlsAndPermissions) {
  auto storage = test::TestResources();
  EXPECT_EQ(storage->RedirectDataUrl("noop.js", 0),
            "data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs=");
  EXPECT_EQ(storage->RedirectDataUrl("noopjs", 0),
            storage->RedirectDataUrl("noop.js", 0));
  EXPECT_EQ(storage->RedirectDataUrl("noop", 0),
            storage->RedirectDataUrl("noop.js", 0));
  EXPECT_FALSE(storage->RedirectDataUrl("missing", 0));
  EXPECT_FALSE(storage->RedirectDataUrl("set-constant.js", 0));  // a template
  EXPECT_FALSE(
      storage->RedirectDataUrl("safe-self.fn", 0));  // a helper function
  // Mask 3 needs both bits from the list.
  EXPECT_FALSE(storage->RedirectDataUrl("privileged.js", 0));
  // 1 & 3 is 1, not 3, so one bit is not enough; 0xFF & 3 is 3, so extra bits do no harm.
  EXPECT_FALSE(storage->RedirectDataUrl("privileged.js", 1));
  EXPECT_TRUE(storage->RedirectDataUrl("privileged.js", 3));
  EXPECT_TRUE(storage->RedirectDataUrl("privileged.js", 0xFF));
}

TEST(ResourceStorage, ScriptletPermissionFollowsTheList) {
  // The same filter is compiled with permission 0 and then 1, so only the list's permission can
  // explain the different scripts.
  auto unprivileged =
      test::MakeEngine({"a.com##+js(privileged-scriptlet, x)"}, 0);
  EXPECT_TRUE(unprivileged->UrlCosmeticResources("https://a.com/")
                  .injected_script.empty());
  auto privileged =
      test::MakeEngine({"a.com##+js(privileged-scriptlet, x)"}, 1);
  EXPECT_EQ(privileged->UrlCosmeticResources("https://a.com/").injected_script,
            "try {\nprivileged('x');\n} catch ( e ) { }\n");
}

TEST(ResourceStorage, ScriptletWithMissingDependencyIsLeftOut) {
  ResourceStorage storage;
  Resource t = Make("needs.js", "", test::Base64("needs();"));
  t.dependencies = {"absent.fn"};
  ASSERT_TRUE(storage.Add(t));
  CosmeticFilter f;
  ASSERT_EQ(ParseCosmeticFilter("a.com##+js(needs)", f), ParseStatus::kOk);
  // "needs" finds "needs.js" through the suffix, but "absent.fn" is not stored, so the whole
  // scriptlet is dropped rather than emitted without its dependency.
  EXPECT_EQ(storage.AssembleScriptlets({{f.body, f.permission}}), "");
}

TEST(FillTemplate, PlaceholdersAndEscaping) {
  // With two arguments, {{3}} becomes empty; the quote and the backslash are escaped so they
  // cannot end or alter the string literal.
  EXPECT_EQ(FillTemplate("f('{{1}}','{{2}}','{{3}}')", {"a'b", "c\\d"}),
            "f('a\\'b','c\\\\d','')");
  // Non-numeric, empty, zero and unclosed placeholders are copied through as they stand.
  EXPECT_EQ(FillTemplate("{{x}} {{}} {{0}} {{1", {"a"}),
            "{{x}} {{}} {{0}} {{1");
  // A raw newline would end the string literal; the bytes E2 80 A8 are U+2028, another JavaScript
  // line terminator.
  EXPECT_EQ(FillTemplate("{{1}}", {"line\nbreak\xE2\x80\xA8"}),
            "line\\nbreak\\u2028");
}

TEST(Base64Decode, StrictAlphabetAndPadding) {
  EXPECT_EQ(Base64Decode("aGk="), "hi");
  // Empty input decodes to an empty string, not to a failure, which lets Add accept a resource
  // without content.
  EXPECT_EQ(Base64Decode(""), "");
  // Refused in turn: missing padding, padding in the middle, a space, and padding at the start.
  EXPECT_FALSE(Base64Decode("aGk"));
  EXPECT_FALSE(Base64Decode("a=Gk"));
  EXPECT_FALSE(Base64Decode("aG k"));
  EXPECT_FALSE(Base64Decode("=aGk"));
}

}  // namespace
}  // namespace adblock_core
