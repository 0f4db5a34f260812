// Stand-in for the platform's content::BackForwardCache: a page the user
// navigates away from is kept, with its documents and page data, and brought
// back by a history navigation to its entry. At most kCacheSize pages per tab.
#ifndef CONTENT_PUBLIC_BROWSER_BACK_FORWARD_CACHE_H_
#define CONTENT_PUBLIC_BROWSER_BACK_FORWARD_CACHE_H_

#include <cstddef>

namespace content {

class RenderFrameHost;

class BackForwardCache {
 public:
  static constexpr size_t kCacheSize = 6;

  enum DisableForTestingReason {
    TEST_REQUIRES_NO_CACHING,
  };

  static bool IsBackForwardCacheFeatureEnabled();
  // The page of `render_frame_host` is not kept when the user leaves it: a
  // feature it uses cannot wait in the cache (live audio streams, say).
  static void DisableForRenderFrameHost(RenderFrameHost* render_frame_host);
  // For the rest of the process (or until enabled again): pages left behind
  // are destroyed at once.
  static void DisableForTesting(DisableForTestingReason reason);
  static void EnableForTesting();
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BACK_FORWARD_CACHE_H_
