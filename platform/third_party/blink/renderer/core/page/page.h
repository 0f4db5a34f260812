// Stand-in for blink's Page: one page of a tab in this renderer, with its
// chrome client and visual viewport. Outlives its frames.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_PAGE_PAGE_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_PAGE_PAGE_H_

#include "third_party/blink/renderer/core/frame/visual_viewport.h"
#include "third_party/blink/renderer/core/page/chrome_client.h"

namespace blink {

class Page {
 public:
  Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  ChromeClient& GetChromeClient() { return chrome_client_; }
  VisualViewport& GetVisualViewport() { return visual_viewport_; }
  const VisualViewport& GetVisualViewport() const { return visual_viewport_; }

 private:
  ChromeClient chrome_client_;
  VisualViewport visual_viewport_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_PAGE_PAGE_H_
