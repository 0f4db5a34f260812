// The texts the ad blocker injects into pages: the scriptlet wrapper's
// prelude, the class and id collector of isolated world 4 and its poll, and
// the hiding rule's suffix.

#ifndef CHROME_RENDERER_WELM_ADBLOCK_ADBLOCK_SCRIPTS_H_
#define CHROME_RENDERER_WELM_ADBLOCK_ADBLOCK_SCRIPTS_H_

#include <string>

namespace welm_adblock {

extern const char kScriptletPrelude[];
extern const char kCollectScript[];
inline constexpr char kCollectPollExpression[] =
    "window.__welmAdblockCollect ? __welmAdblockCollect() : null";
inline constexpr char kHideRuleSuffix[] = "{display:none !important}\n";

// The text run in the page's main world for the resources' scriptlet code.
std::string WrapScriptlet(const std::string& injected_script);

}  // namespace welm_adblock

#endif  // CHROME_RENDERER_WELM_ADBLOCK_ADBLOCK_SCRIPTS_H_
