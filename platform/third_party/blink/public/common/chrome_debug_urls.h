// Stand-in for the platform's renderer debug URLs: internal URLs that crash,
// hang or kill a renderer, and "javascript:" URLs, which the browser handles
// specially and never rewrites.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_CHROME_DEBUG_URLS_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_CHROME_DEBUG_URLS_H_

#include <string_view>

#include "url/gurl.h"

namespace blink {

inline constexpr std::string_view kChromeRendererDebugHosts[] = {
    "badcast",
    "checkcrash",
    "crash",
    "crashdump",
    "gpuclean",
    "gpucrash",
    "gpuhang",
    "hang",
    "inducebrowsercrashforrealz",
    "kill",
    "memory-exhaust",
    "memory-pressure-critical",
    "memory-pressure-moderate",
    "shorthang",
};

inline bool IsRendererDebugURL(const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  if (url.SchemeIs("javascript")) {
    return true;
  }
  if (!url.SchemeIs("chrome")) {
    return false;
  }
  for (std::string_view host : kChromeRendererDebugHosts) {
    if (url.host_piece() == host) {
      return true;
    }
  }
  return false;
}

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_CHROME_DEBUG_URLS_H_
