#include "content/public/browser/content_browser_client.h"

namespace content {

namespace {
ContentBrowserClient* g_browser_client = nullptr;
}  // namespace

void SetBrowserClient(ContentBrowserClient* client) {
  g_browser_client = client;
}

ContentBrowserClient* GetBrowserClient() {
  return g_browser_client;
}

}  // namespace content
