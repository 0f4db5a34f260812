/*
 * Builds engines for the tests by the same route as real lists: lines are joined into a text,
 * parsed into a filter set and compiled. Each engine also gets a small store of redirect files and
 * scriptlet templates, without which no script would be injected. The store's contents are plain
 * text, encoded here because resources hold base64.
 */
#include "adblock_engine/engine_test_util.h"

#include "adblock_engine/request.h"

namespace adblock_core::test {

std::unique_ptr<Engine> MakeEngine(const std::vector<std::string>& lines,
                                   uint8_t permission,
                                   bool keep_filter_text) {
  FilterSet set;
  // Must be set before parsing, since ParseFilterList reads it for every filter it keeps.
  set.keep_filter_text = keep_filter_text;
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  ParseFilterList(text, permission, set);
  auto engine = std::make_unique<Engine>(std::move(set));
  engine->UseResources(TestResources());
  return engine;
}

// Standard padded base64; empty input gives an empty string. Two bytes "ab" form 0x616200, whose
// first three 6-bit groups are 24, 22 and 8, giving "YWI=".
std::string Base64(std::string_view text) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < text.size(); i += 3) {
    // The casts keep bytes from 0x80 up from being sign-extended into the other bits.
    uint32_t v = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) |
                 uint8_t(text[i + 2]);
    for (int s = 18; s >= 0; s -= 6)
      out.push_back(kAlphabet[(v >> s) & 63]);
  }
  if (i + 1 == text.size()) {
    uint32_t v = uint8_t(text[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == text.size()) {
    uint32_t v = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63],
            kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

std::shared_ptr<ResourceStorage> TestResources() {
  auto storage = std::make_shared<ResourceStorage>();
  auto add = [&](std::string name, std::string mime, std::string content,
                 uint8_t permission = 0, std::vector<std::string> deps = {},
                 std::vector<std::string> aliases = {}) {
    Resource r;
    r.name = std::move(name);
    // An empty MIME type marks a scriptlet template; it has to be tested before the string is
    // moved away.
    r.is_template = mime.empty();
    r.mime = std::move(mime);
    r.content_base64 = Base64(content);
    r.permission = permission;
    r.dependencies = std::move(deps);
    r.aliases = std::move(aliases);
    storage->Add(std::move(r));
  };
  add("noop.js", "application/javascript", "(function(){})();", 0, {},
      {"noopjs"});
  add("noop.txt", "text/plain", "");
  // Added directly because its content is base64 already and `add` would encode it a second time.
  storage->Add([] {
    Resource r;
    r.name = "1x1.gif";
    r.mime = "image/gif";
    r.content_base64 = "R0lGODlhAQABAAAAACw=";
    return r;
  }());
  add("privileged.js", "application/javascript", "window.priv = 1;", 3);
  add("safe-self.fn", "fn/javascript", "function safeSelf() {}");
  add("set-constant.js", "", "safeSelf(); setConstant('{{1}}', '{{2}}');", 0,
      {"safe-self.fn"});
  add("log.js", "", "console.log('{{1}}', '{{2}}', '{{3}}');");
  add("privileged-scriptlet.js", "", "privileged('{{1}}');", 1);
  return storage;
}

BlockerResult Check(const Engine& engine,
                    const std::string& url,
                    const std::string& source,
                    const std::string& type,
                    const std::string& method) {
  Request request(url, {}, source, type, -1, method);
  return engine.Match(request);
}

}  // namespace adblock_core::test
