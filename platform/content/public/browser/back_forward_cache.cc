/*
 * Keeps one process-wide switch for the cache and passes a frame's opt-out to its page.
 */
#include "content/public/browser/back_forward_cache.h"

#include <atomic>

#include "content/public/browser/render_frame_host.h"

namespace content {
namespace {

std::atomic<bool> g_enabled{true};

}  // namespace

// static
bool BackForwardCache::IsBackForwardCacheFeatureEnabled() {
  return g_enabled;
}

// static
void BackForwardCache::DisableForRenderFrameHost(
    RenderFrameHost* render_frame_host) {
  // A null frame is ignored. The flag goes on the outermost main frame, so a request from a nested
  // frame counts for the whole page.
  if (render_frame_host) {
    render_frame_host->GetOutermostMainFrame()
        ->set_back_forward_cache_disabled();
  }
}

// static
void BackForwardCache::DisableForTesting(DisableForTestingReason reason) {
  g_enabled = false;
}

// static
void BackForwardCache::EnableForTesting() {
  g_enabled = true;
}

}  // namespace content
