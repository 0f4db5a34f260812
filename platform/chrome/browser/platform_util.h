// Stand-in for the platform's platform_util: hands a URL to the operating
// system, which opens it with the application registered for its scheme.
// UI thread only.
#ifndef CHROME_BROWSER_PLATFORM_UTIL_H_
#define CHROME_BROWSER_PLATFORM_UTIL_H_

#include <string>

class GURL;

namespace platform_util {

// Refuses URLs that are not valid. This Linux stand-in has no handler for the
// operating system's own schemes: it logs the URL and keeps it as the last one
// handed over.
void OpenExternal(const GURL& url);

// The spec of the URL last handed to OpenExternal; empty before the first.
std::string GetLastOpenedExternalUrlForTesting();
void ResetLastOpenedExternalUrlForTesting();

}  // namespace platform_util

#endif  // CHROME_BROWSER_PLATFORM_UTIL_H_
