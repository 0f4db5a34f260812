// Stand-in for the platform's WebContentsImpl::ClosePage: asks for a tab to
// close once its unload handlers have run. The stand-in has no windows to
// close tabs in; it keeps the session ids of the tabs asked to close, in
// order, for the stand-in browser and tests to act on.
#ifndef CONTENT_PUBLIC_BROWSER_CLOSE_PAGE_H_
#define CONTENT_PUBLIC_BROWSER_CLOSE_PAGE_H_

#include <cstdint>
#include <vector>

#include "content/public/browser/web_contents.h"

namespace content {

inline std::vector<int32_t>& ClosedPagesForTesting() {
  static std::vector<int32_t> closed;
  return closed;
}

// UI thread.
inline void ClosePage(WebContents* web_contents) {
  ClosedPagesForTesting().push_back(web_contents->GetSessionId());
}

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CLOSE_PAGE_H_
