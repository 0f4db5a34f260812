/*
 * Swaps schemes in two independent directions. For loading, a handler pair registered with the
 * browser URL handler turns an alias URL into a "chrome:" one; for display, the helpers change
 * text and leave the URL alone. The scheme table lists both aliases beside the platform's schemes,
 * so that they count as handled.
 */
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "chrome/browser/profiles/profile_io_data.h"
#include "content/public/browser/browser_url_handler.h"
#include "third_party/blink/public/common/chrome_debug_urls.h"
#include "url/gurl.h"

namespace {

constexpr char kChromeScheme[] = "chrome";
constexpr std::u16string_view kChromeDisplayPrefix = u"chrome://";
constexpr std::u16string_view kWelmDisplayPrefix = u"welm://";

// Sorted: looked up by bisection.
constexpr std::string_view kHandledSchemes[] = {
    "about",
    "blob",
    "chrome",
    "chrome-distiller",
    "chrome-extension",
    "chrome-search",
    "chrome-untrusted",
    "data",
    "devtools",
    "file",
    "filesystem",
    "http",
    "https",
    "isolated-app",
    "welm",
    "welma",
    "ws",
    "wss",
};
// Checks the number of entries, not their order; a new scheme must go in at its sorted place.
static_assert(std::size(kHandledSchemes) == 18);

}  // namespace

bool ProfileIOData::IsHandledProtocol(std::string_view scheme) {
  return std::binary_search(std::begin(kHandledSchemes),
                            std::end(kHandledSchemes), scheme);
}

bool SchemeAliasRewriter(GURL* url, content::BrowserContext* browser_context) {
  if (!url->SchemeIs(kWelmScheme) && !url->SchemeIs(kWelmaScheme)) {
    return false;
  }
  GURL::Replacements replacements;
  replacements.SetSchemeStr(kChromeScheme);
  // Built as a copy, so that the early return below leaves |url| untouched.
  GURL chrome_url = url->ReplaceComponents(replacements);
  if (!chrome_url.is_valid() || blink::IsRendererDebugURL(chrome_url)) {
    return false;
  }
  *url = std::move(chrome_url);
  content::BrowserURLHandler::GetInstance()->RewriteURLIfNecessary(
      url, browser_context);
  return true;
}

bool SchemeAliasRewriterReverse(GURL* url,
                                content::BrowserContext* browser_context) {
  return true;
}

void AddSchemeAliasHandlers(content::BrowserURLHandler* handler) {
  handler->AddHandlerPair(&SchemeAliasRewriter, &SchemeAliasRewriterReverse);
}

std::u16string WelmSchemeAliasForDisplay(std::u16string display_text) {
  if (display_text.starts_with(kChromeDisplayPrefix)) {
    display_text.replace(0, kChromeDisplayPrefix.size(), kWelmDisplayPrefix);
  }
  return display_text;
}

std::u16string WelmSchemeAliasForDisplay(const GURL& url,
                                         std::u16string display_text) {
  if (!url.SchemeIs(kChromeScheme)) {
    return display_text;
  }
  return WelmSchemeAliasForDisplay(std::move(display_text));
}
