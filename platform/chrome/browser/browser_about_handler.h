// Stand-in for the platform's rewriting of internal-page URLs: "about:" names
// of internal pages become "chrome:" URLs, and "chrome://about" is the list of
// internal pages.
#ifndef CHROME_BROWSER_BROWSER_ABOUT_HANDLER_H_
#define CHROME_BROWSER_BROWSER_ABOUT_HANDLER_H_

#include <string>

#include "url/gurl.h"

class Profile;

namespace content {
// The platform's BrowserContext is the profile.
using BrowserContext = ::Profile;
}  // namespace content

// A URL handler of the browser URL handler. "about:blank" and "about:srcdoc"
// are left alone.
inline bool HandleChromeAboutAndChromeSyncRewrite(GURL* url,
                                                  content::BrowserContext*) {
  if (url->SchemeIs("about")) {
    const std::string page = url->path();
    if (page.empty() || page == "blank" || page == "srcdoc") {
      return false;
    }
    *url = GURL("chrome://" + page + "/");
  }
  if (!url->SchemeIs("chrome")) {
    return false;
  }
  if (url->host_piece() == "about") {
    *url = GURL("chrome://chrome-urls/");
  }
  // Rewriting does not end the chain: later handlers see the rewritten URL.
  return false;
}

#endif  // CHROME_BROWSER_BROWSER_ABOUT_HANDLER_H_
