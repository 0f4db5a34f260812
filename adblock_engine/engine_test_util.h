// Helpers for the engine's tests: engines made from filter lines, and a small
// resource store.

#ifndef ADBLOCK_ENGINE_ENGINE_TEST_UTIL_H_
#define ADBLOCK_ENGINE_ENGINE_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "adblock_engine/engine.h"

namespace adblock_core::test {

// Keeps the filters' lines unless told otherwise (then, as in the browser,
// plain "||host^" filters are kept as host hashes).
std::unique_ptr<Engine> MakeEngine(const std::vector<std::string>& lines,
                                   uint8_t permission = 0,
                                   bool keep_filter_text = true);

// Redirect resources "noop.js", "noop.txt", "1x1.gif", "privileged.js"
// (permission 3), the helper "safe-self.fn" and the templates "set-constant.js"
// (uses "safe-self.fn"), "log.js", "privileged-scriptlet.js" (permission 1).
std::shared_ptr<ResourceStorage> TestResources();

std::string Base64(std::string_view text);

BlockerResult Check(const Engine& engine,
                    const std::string& url,
                    const std::string& source = "",
                    const std::string& type = "script",
                    const std::string& method = "GET");

}  // namespace adblock_core::test

#endif  // ADBLOCK_ENGINE_ENGINE_TEST_UTIL_H_
