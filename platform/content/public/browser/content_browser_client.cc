/*
 * Holds the process's browser client and page loader as plain pointers: the setters take no
 * ownership, and the getters return null until something is set.
 */
#include "content/public/browser/content_browser_client.h"

#include "content/public/browser/page_loader.h"

namespace content {

namespace {
ContentBrowserClient* g_browser_client = nullptr;
PageLoader* g_page_loader = nullptr;
}  // namespace

void SetBrowserClient(ContentBrowserClient* client) {
  g_browser_client = client;
}

ContentBrowserClient* GetBrowserClient() {
  return g_browser_client;
}

void SetPageLoader(PageLoader* loader) {
  g_page_loader = loader;
}

PageLoader* GetPageLoader() {
  return g_page_loader;
}

}  // namespace content
