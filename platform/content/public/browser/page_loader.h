// Stand-in for the part of the platform that loads what a navigation commits:
// its navigation URL loader, which fetches the document, and the renderer's
// document loader and resource fetcher, which parse it and request what it
// names. The stand-in's tabs commit at once; when start-up has installed a
// page loader, every newly committed primary page of an http, https or file
// URL is then loaded by it. UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_LOADER_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_LOADER_H_

namespace content {

class WebContents;

class PageLoader {
 public:
  virtual ~PageLoader() = default;

  // Starts loading `tab`'s primary page, which has just committed.
  virtual void LoadPrimaryPage(WebContents* tab) = 0;
};

// The process's page loader (none by default). Set once at start-up.
void SetPageLoader(PageLoader* loader);
PageLoader* GetPageLoader();

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_LOADER_H_
