// The internal-page scheme alias: "welm:" and "welma:" URLs load the platform's
// "chrome:" pages, and internal-page addresses are shown as "welm://". Browser
// process, UI thread.
#ifndef CHROME_BROWSER_WELM_SHELL_ADDITIONS_WELM_SCHEME_ALIAS_H_
#define CHROME_BROWSER_WELM_SHELL_ADDITIONS_WELM_SCHEME_ALIAS_H_

#include <string>

class GURL;

class Profile;

namespace content {
// The platform's BrowserContext is the profile.
using BrowserContext = ::Profile;
class BrowserURLHandler;
}  // namespace content

inline constexpr char kWelmScheme[] = "welm";
inline constexpr char kWelmaScheme[] = "welma";

// Maps a "welm:" or "welma:" URL to "chrome:" and runs the browser URL
// handler's chain over the result; true when it rewrote |url|. Renderer debug
// URLs and URLs that are invalid under "chrome:" are left unchanged.
bool SchemeAliasRewriter(GURL* url, content::BrowserContext* browser_context);

// The rewriter's reverse handler: the page keeps the address that was asked
// for.
bool SchemeAliasRewriterReverse(GURL* url,
                                content::BrowserContext* browser_context);

// Adds the rewriter pair; must run before the platform adds its own handlers.
void AddSchemeAliasHandlers(content::BrowserURLHandler* handler);

// For the display of any URL (the network error page): a leading "chrome://"
// becomes "welm://".
std::u16string WelmSchemeAliasForDisplay(std::u16string display_text);

// For the omnibox, bookmark and hover-card displays: as above, for "chrome:"
// URLs only.
std::u16string WelmSchemeAliasForDisplay(const GURL& url,
                                         std::u16string display_text);

#endif  // CHROME_BROWSER_WELM_SHELL_ADDITIONS_WELM_SCHEME_ALIAS_H_
